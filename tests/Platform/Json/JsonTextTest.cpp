// Reading JSON text: a large list reads whole and as nlohmann's plain parse does, within bounds
// of depth and entries, and a cancel ends the reading.
#include "Platform/Json/JsonCodec.h"
#include "Platform/Runtime/CancellationSource.h"

#include <gtest/gtest.h>

namespace tessaroy::platform {
namespace {

// `count` entries, each one of `element`s in turn.
QByteArray listOf(std::size_t count, const std::vector<QByteArray>& elements)
{
    // The separator goes before each entry but the first, so no trailing comma arises and a count
    // of zero gives an empty list.
    QByteArray text = "[";
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0)
            text += ',';
        text += elements[index % elements.size()];
    }
    return text + ']';
}

QByteArray nested(int depth)
{
    // A depth of 3 gives [[[]]].
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

TEST(JsonText, AListOfAMillionEntriesReadsAsThePlainParse)
{
    // Mixes empty containers, signed and fractional numbers, escaped quotes and nesting. A million
    // entries stay just below the limit of 1048576.
    const QByteArray text = listOf(1'000'000,
        {"{}", "[]", "1", "-2", "3.5e-3", "\"entry \\\"quoted\\\"\"", "true", "null",
            R"({"name":"Layer","scale":[1,2,{"deep":[null]}]})"});
    const auto decoded = decodeJson(text);
    ASSERT_TRUE(decoded) << decoded.error().description().toStdString();
    EXPECT_EQ(decoded->size(), 1'000'000u);
    EXPECT_EQ(*decoded, nlohmann::json::parse(text.begin(), text.end()));
}

TEST(JsonText, DepthAndEntriesAreBounded)
{
    using Kind = JsonDecodeError::Kind;
    // One list exactly at the limit and one just past it, so a bound that is off by one fails
    // here.
    const QByteArray most = listOf(maximumJsonEntries, {"0"});
    const QByteArray tooMany = listOf(maximumJsonEntries + 1, {"0"});
    // An empty `refused` means the text must be read. The two full lists in one show that entries
    // are counted per container and not over the document. In the last row no list is too long, so
    // it is their memory taken together that is refused.
    const struct {
        const char* name;
        QByteArray text;
        std::optional<Kind> refused;
    } cases[] = {
        {"nested as deep as allowed", nested(maximumJsonDepth), std::nullopt},
        {"nested one deeper", nested(maximumJsonDepth + 1), Kind::corruptData},
        {"nested far deeper", nested(100'000), Kind::corruptData},
        {"a list of as many entries as allowed", most, std::nullopt},
        {"two such lists in one", '[' + most + ',' + most + ']', std::nullopt},
        {"a list of one more", tooMany, Kind::tooManyEntries},
        {"such a list inside an object", "{\"layers\":" + tooMany + '}', Kind::tooManyEntries},
        {"small lists taking more memory than a document may", listOf(maximumJsonEntries, {"[[0]]"}),
            Kind::tooManyEntries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeJson(c.text);
        if (!c.refused) {
            EXPECT_TRUE(decoded) << decoded.error().description().toStdString();
            continue;
        }
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, *c.refused);
    }
    EXPECT_EQ(decodeJson(nested(maximumJsonDepth + 1)).error().description(),
        QStringLiteral("Corrupt data: nested too deeply"));
    // The limit is spelled out in this text, so a change of maximumJsonEntries has to be made here
    // too.
    EXPECT_EQ(decodeJson(tooMany).error().description(),
        QStringLiteral("Too many entries: a list or object of more than 1048576"));
}

TEST(JsonText, ACancelEndsTheReadingAsCancelled)
{
    CancellationSource cancel;
    const QByteArray large = listOf(100'000, {R"({"name":"Layer"})"});
    // Succeeds with the same token before the cancel, so the failures below come from the cancel
    // alone.
    ASSERT_TRUE(decodeJson(large, cancel.token()));
    cancel.cancel();
    // The tiny document shows that the cancel is noticed even where there is hardly anything to
    // read.
    for (const QByteArray& text : {large, QByteArray("{}")}) {
        SCOPED_TRACE(text.left(20).toStdString());
        const auto decoded = decodeJson(text, cancel.token());
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, JsonDecodeError::Kind::cancelled);
    }
    // The typed reader must pass the cancel on with its own kind, although [1] would decode well.
    EXPECT_EQ(
        decodeFromJson<QList<double>>("[1]", cancel.token()).error().kind, JsonDecodeError::Kind::cancelled);
}

} // namespace
} // namespace tessaroy::platform
