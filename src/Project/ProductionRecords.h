// What the operator builds in the production, as the project keeps it: the layers of both stacks
// ("layers.json", each entry naming its stack), the saved scenes ("scenes.json") and the effect
// chains by key ("effectChains.json"), the PTZ control of its cameras ("ptzCameras.json",
// CameraPTZSettings), the studio set ("studio.json", one document, which readers from before
// it ignore) and whether the automatic director runs ("director.json"). The project stores the
// entries as JSON it does not interpret; the production decodes them when a project is applied
// and encodes them when they change, so the layer and effect models stay the production's own. A
// plain value; any thread.
#pragma once

#include "Platform/Json/JsonText.h"

#include <QList>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace tessaroy::project {

struct ProductionRecords {
    static constexpr const char* layersFile = "layers.json";
    static constexpr const char* scenesFile = "scenes.json";
    static constexpr const char* effectChainsFile = "effectChains.json";
    static constexpr const char* ptzCamerasFile = "ptzCameras.json";
    static constexpr const char* studioFile = "studio.json";
    static constexpr const char* directorFile = "director.json";
    // The memory a list of layers, or of scenes holding them, may take as it is read: a layer takes
    // about seven times its text, so a list as large as a record may be (BundleEntry::maxRecordBytes)
    // takes up to about 224 MB. Other records keep platform::maximumJsonDocumentBytes.
    static constexpr std::size_t layerListMemoryBytes = std::size_t(256) << 20;
    // The memory bound of the record `name` as it is read.
    static constexpr std::size_t memoryBoundOf(std::string_view name)
    {
        return name == layersFile || name == scenesFile ? layerListMemoryBytes
                                                        : platform::maximumJsonDocumentBytes;
    }

    QList<nlohmann::json> layers;
    QList<nlohmann::json> scenes;
    QList<nlohmann::json> effectChains;
    QList<nlohmann::json> ptzCameras;
    // Null while the project keeps no set: a new one, one saved before sets were kept, or one
    // whose set file could not be read.
    nlohmann::json studio;
    // Off for a project saved before the switch was kept.
    bool directorEnabled = false;

    bool operator==(const ProductionRecords&) const = default;
};

} // namespace tessaroy::project
