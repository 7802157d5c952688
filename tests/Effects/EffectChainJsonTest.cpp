/*
 * Fixes the JSON that effect chains and dragged effects turn into when they are transferred, and
 * how that JSON is read back. Chains are written, parsed or searched as text, and rebuilt through
 * fromTransferData, which makes effects by kind name and so needs the test effects registered
 * first. Malformed chain documents have to fail with a particular kind of error. Drag items are
 * lighter: they carry a name and an optional origin, and decoding them does not look the name up.
 */
#include "Effects/EffectChain.h"
#include "Effects/EffectDragItem.h"
#include "TestEffects.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessaroy;
using namespace tessaroy::effects;

namespace {

// Throws on malformed text, so a broken document ends the calling test with an exception rather
// than a failed comparison.
nlohmann::json parse(const QByteArray& bytes)
{
    return nlohmann::json::parse(bytes.toStdString());
}

} // namespace

TEST(EffectChainJson, RoundTripKeepsNameFlagOpacityAndKindsAtTheirDefaults)
{
    sample::registerTestEffects();
    const auto chainHandle = EffectChain::make("Preview Effects");
    EffectChain& chain = *chainHandle;
    auto fill = makeEffect<sample::FillTestEffect>();
    fill->setParameterValue("level", 3);
    chain.addEffect(fill);
    chain.addEffect(makeEffect<sample::NoOutputTestEffect>());
    chain.opacity = 0.5f;

    const QByteArray bytes = *chain.transferData();
    EXPECT_FALSE(bytes.contains('\n'));
    const nlohmann::json document = parse(bytes);
    EXPECT_EQ(document["effectTypes"], nlohmann::json({"Test Fill", "Test Nothing"}));
    EXPECT_EQ(document["id"], chain.id().toString(QUuid::WithoutBraces).toUpper().toStdString());
    EXPECT_TRUE(bytes.contains("\"opacity\":0.5"));

    auto copy = *EffectChain::fromTransferData(bytes);
    // The id is written but not restored; the rebuilt chain gets its own, so both can exist side
    // by side.
    EXPECT_NE(copy->id(), chain.id());
    EXPECT_EQ(copy->name.get(), "Preview Effects");
    EXPECT_TRUE(copy->isEnabled.get());
    EXPECT_EQ(copy->opacity.get(), 0.5f);
    ASSERT_EQ(copy->effects->size(), 2u);
    // The level of 3 set above is not part of the JSON. The effect is rebuilt from its kind alone
    // and comes back with its default of 200.
    EXPECT_EQ(copy->effects->at(0)->parameters->value("level").value, 200);
    // Two effects were added, one step each; restoring the name, flag and opacity does not count.
    EXPECT_EQ(copy->revision(), 2u);
}

TEST(EffectChainJson, ReadingSkipsUnknownKindsIgnoresTheIdAndKeepsTheOpacityUnclamped)
{
    sample::registerTestEffects();
    const QByteArray document = R"({"id":"not a uuid","name":"Odd","isEnabled":false,"opacity":1.5,
        "effectTypes":["Test Fill","No Such Effect","Test Nothing"],"extra":1})";
    auto chain = *EffectChain::fromTransferData(document);
    // Three names go in and two effects come out: the unknown one is dropped without failing the
    // whole document.
    EXPECT_EQ(chain->effects->size(), 2u);
    EXPECT_FALSE(chain->isEnabled.get());
    EXPECT_EQ(chain->opacity.get(), 1.5f);

    const auto emptyHandle = EffectChain::make("Empty");
    EffectChain& empty = *emptyHandle;
    const QByteArray written = *empty.transferData();
    // The empty list must still be written, because a document without effectTypes is refused as
    // missingKey.
    EXPECT_TRUE(written.contains("\"effectTypes\":[]"));
    // A whole number is written without a decimal point. The two forms allow the key to stand in
    // the middle or at the end of the object.
    EXPECT_TRUE(written.contains("\"opacity\":1,") || written.endsWith("\"opacity\":1}"));
    EXPECT_TRUE((*EffectChain::fromTransferData(written))->effects->empty());
}

TEST(EffectChainJson, BadDocumentsAreRefusedWithTheKindOfFault)
{
    using Kind = platform::JsonDecodeError::Kind;
    // None of these documents has an id, yet those with the four other keys are reported for their
    // bad value, not for a missing key. Flags and numbers are not converted: 1 is no boolean and
    // "1" is no number. 1e300 is a valid JSON number but exceeds the largest float, about 3.4e38,
    // and counts as corruptData.
    const std::vector<std::pair<QByteArray, Kind>> cases = {
        {"not json", Kind::corruptData},
        {"[1,2]", Kind::wrongType},
        {R"({"isEnabled":true,"opacity":1,"effectTypes":[]})", Kind::missingKey},
        {R"({"name":"A","opacity":1,"effectTypes":[]})", Kind::missingKey},
        {R"({"name":"A","isEnabled":true,"effectTypes":[]})", Kind::missingKey},
        {R"({"name":"A","isEnabled":true,"opacity":1})", Kind::missingKey},
        {R"({"name":"A","isEnabled":1,"opacity":1,"effectTypes":[]})", Kind::wrongType},
        {R"({"name":"A","isEnabled":true,"opacity":"1","effectTypes":[]})", Kind::wrongType},
        {R"({"name":"A","isEnabled":true,"opacity":1,"effectTypes":["Test Fill",3]})", Kind::wrongType},
        {R"({"name":"A","isEnabled":true,"opacity":1e300,"effectTypes":[]})", Kind::corruptData},
    };
    for (const auto& [document, kind] : cases) {
        SCOPED_TRACE(document.toStdString());
        auto chain = EffectChain::fromTransferData(document);
        // The error may only be read once it is certain that there is no chain, hence ASSERT
        // rather than EXPECT.
        ASSERT_FALSE(chain);
        EXPECT_EQ(chain.error().kind, kind);
    }
}

TEST(EffectChainJson, ANonFiniteOpacityHasNoTransferForm)
{
    const auto chainHandle = EffectChain::make("Broken");
    EffectChain& chain = *chainHandle;
    // JSON has no way to write infinity, so the chain gives no data at all instead of a document
    // that could not be read back.
    chain.opacity = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(chain.transferData());
}

TEST(EffectDragItem, EncodesOnlyThePresentFieldsAndDecodesBack)
{
    const EffectDragItem plain("Gaussian Blur");
    EXPECT_EQ(*plain.transferData(), QByteArray(R"({"effectType":"Gaussian Blur"})"));
    EXPECT_EQ(*EffectDragItem::fromTransferData(*plain.transferData()), plain);

    // Index 0 must stay distinct from an absent index, and -3 shows that the range is not checked
    // here.
    for (qint64 index : {qint64(0), qint64(-3), qint64(12)}) {
        const EffectDragItem fromChain("Pixelate", "CHAIN-1", index);
        const auto back = *EffectDragItem::fromTransferData(*fromChain.transferData());
        EXPECT_EQ(back, fromChain);
        EXPECT_EQ(back.sourceIndex, index);
    }
    // An explicit null reads the same as a missing field, and unknown keys are ignored.
    const auto withNulls = *EffectDragItem::fromTransferData(
        R"({"effectType":"X","sourceChainID":null,"sourceIndex":null,"more":1})");
    EXPECT_FALSE(withNulls.sourceChainID);
    EXPECT_FALSE(withNulls.sourceIndex);
}

TEST(EffectDragItem, ADropTakesTheFirstItemThatDecodes)
{
    EXPECT_FALSE(EffectDragItem::fromTransferData(R"({"sourceIndex":1})"));
    EXPECT_FALSE(EffectDragItem::fromTransferData(R"({"effectType":5})"));
    EXPECT_FALSE(EffectDragItem::firstDecodable({R"({"sourceIndex":1})", "junk"}));
    const auto first = EffectDragItem::firstDecodable(
        {R"({"sourceIndex":1})", R"({"effectType":"No Such Effect"})", R"({"effectType":"Pixelate"})"});
    ASSERT_TRUE(first);
    // An unknown effect name still decodes, so it wins over the later Pixelate; only the item
    // without an effectType is passed over.
    EXPECT_EQ(first->effectType, "No Such Effect");
}
