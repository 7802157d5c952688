/*
 * Decodes a project's layer and scene records in one run over each list, gathering camera devices,
 * losses and missing media on the way. preparer wraps decode for the project store, and isMadeOf
 * later tells whether a result still belongs to given records. A cancelled run gives null and no
 * partial result.
 */
#include "Production/DecodedLayerRecords.h"

#include "Production/LayerJson.h"
#include "Production/ProductionRecordsEncoder.h"

#include <QFileInfo>

namespace tessaroy::production {

namespace {

// Entries decoded between two looks at the cancellation.
constexpr int cancellationStride = 1024;

} // namespace

project::PreparedProduction::Preparer DecodedLayerRecords::preparer()
{
    return [](const project::ProductionRecords& records, const platform::CancellationToken& cancel) {
        return std::shared_ptr<project::PreparedProduction>(decode(records, cancel));
    };
}

std::shared_ptr<DecodedLayerRecords> DecodedLayerRecords::decode(
    const project::ProductionRecords& records, const platform::CancellationToken& cancel)
{
    auto decoded = std::make_shared<DecodedLayerRecords>();
    // Copies of a QList share its data until one is written to; isMadeOf relies on these two to
    // recognise the records.
    decoded->layersRead_ = records.layers;
    decoded->scenesRead_ = records.scenes;
    int entries = 0;
    // Layers and scenes share the counter, so the first look comes at entry 1024 and a shorter
    // project is decoded without one.
    const auto keepGoing = [&] { return ++entries % cancellationStride != 0 || !cancel.isCancelled(); };
    const auto noteMissingMedia = [&decoded](const CompositedLayer& layer) {
        const media::MediaFile* file = layer.source.mediaFile();
        // Files are told apart by name, so one used by several layers is listed once and looked up
        // on disk no more after that.
        if (file && file->url.isLocalFile() && !decoded->missingMedia.contains(file->name)
            && !QFileInfo::exists(file->url.toLocalFile()))
            decoded->missingMedia.append(file->name);
    };

    for (const nlohmann::json& entry : records.layers) {
        if (!keepGoing())
            return nullptr;
        // Learnt before decoding, so the device is noted even when the layer itself is lost.
        CameraLayerDevices::learn(entry, decoded->storedDevices);
        auto layer = layerFromJson(entry);
        if (!layer) {
            ++decoded->lostLayers;
            continue;
        }
        noteMissingMedia(*layer);
        // An entry without a stack name belongs to the program, as does one with a name other than
        // the preview's.
        const bool isPreview = entry.value("stack", ProductionRecordsEncoder::programStack)
            == ProductionRecordsEncoder::previewStack;
        (isPreview ? decoded->previewLayers : decoded->programLayers).push_back(std::move(*layer));
    }
    for (const nlohmann::json& entry : records.scenes) {
        if (!keepGoing())
            return nullptr;
        if (entry.is_object() && entry.contains("layers") && entry["layers"].is_array())
            for (const nlohmann::json& layerEntry : entry["layers"])
                CameraLayerDevices::learn(layerEntry, decoded->storedDevices);
        auto scene = sceneFromJson(entry, decoded->lostLayers);
        if (!scene) {
            ++decoded->lostScenes;
            continue;
        }
        for (const CompositedLayer& layer : scene->layers)
            noteMissingMedia(layer);
        decoded->scenes.push_back(std::move(*scene));
    }
    return decoded;
}

bool DecodedLayerRecords::isMadeOf(const project::ProductionRecords& records) const
{
    // Compares shared storage and not contents, which costs the same for any number of layers.
    // Lists with equal entries that were built separately do not match.
    return layersRead_.isSharedWith(records.layers) && scenesRead_.isSharedWith(records.scenes);
}

} // namespace tessaroy::production
