// The production's list records of a project ("layers.json", "scenes.json", "effectChains.json",
// "ptzCameras.json"), as the project bridge reads their entries: the first byte picks the record,
// the rest is its file. An entry that decodes encodes back to what decodes as an equal value.
#include "Effects/StoredEffectChain.h"
#include "Platform/Json/JsonText.h"
#include "Production/LayerJson.h"
#include "Project/CameraPTZSettings.h"
#include "Targets/FuzzCheck.h"

namespace tessaroy::fuzz {

namespace {

void checkLayer(const nlohmann::json& entry)
{
    const auto layer = production::layerFromJson(entry);
    if (!layer)
        return;
    const auto again = production::layerFromJson(production::layerToJson(*layer));
    fuzzCheck(again && *again == *layer, "a decoded layer encodes back to an equal one");
}

void checkScene(const nlohmann::json& entry)
{
    int lostLayers = 0;
    const auto scene = production::sceneFromJson(entry, lostLayers);
    if (!scene)
        return;
    // The first decode may lose layers without failing the check. What it kept must then survive
    // whole, so the second count has to be zero.
    int lostAgain = 0;
    const auto again = production::sceneFromJson(production::sceneToJson(*scene), lostAgain);
    fuzzCheck(again && *again == *scene && lostAgain == 0, "a decoded scene encodes back to an equal one");
}

void checkEffectChain(const nlohmann::json& entry)
{
    QStringList unknownKinds;
    const auto chain = effects::storedChainFromJson(entry, unknownKinds);
    if (!chain)
        return;
    // Chains are compared by their stored JSON, not as values. The kinds reported as unknown must
    // also come back the same and in the same order, so encoding may not drop them.
    const nlohmann::json stored = effects::storedChainToJson(**chain);
    QStringList unknownAgain;
    const auto again = effects::storedChainFromJson(stored, unknownAgain);
    fuzzCheck(again && effects::storedChainToJson(**again) == stored && unknownAgain == unknownKinds,
        "a decoded effect chain encodes back to an equal one");
}

void checkPTZCamera(const nlohmann::json& entry)
{
    const auto settings = project::CameraPTZSettings::fromJson(entry);
    if (!settings)
        return;
    const auto again = project::CameraPTZSettings::fromJson(settings->toJson());
    fuzzCheck(again && *again == *settings, "a decoded PTZ entry encodes back to an equal one");
}

} // namespace

void fuzzProductionRecord(Bytes input)
{
    // Without a first byte there is no record to pick, and the size less one below would wrap
    // around.
    if (input.empty())
        return;
    const auto document = platform::decodeJson(
        QByteArrayView(reinterpret_cast<const char*>(input.data() + 1), qsizetype(input.size() - 1)));
    if (!document)
        return;
    using Check = void (*)(const nlohmann::json&);
    static constexpr Check checks[] = {checkLayer, checkScene, checkEffectChain, checkPTZCamera};
    // The remainder keeps the index inside the table: a first byte of 6 gives 6 % 4 = 2, the
    // effect chain check. Reordering the table changes which check a saved input reaches.
    const Check check = checks[input[0] % std::size(checks)];
    // A document that is not an array goes to the check as a single entry, so the decoders also
    // meet bare numbers, strings and null. An empty array checks nothing.
    if (!document->is_array()) {
        check(*document);
        return;
    }
    for (const nlohmann::json& entry : *document)
        check(entry);
}

} // namespace tessaroy::fuzz
