// The layer stacks and scenes of a project's records, decoded: what the project bridge puts into the
// production when the project becomes current. Made off the main thread as the bundle is read
// (the project store's preparer), so a project of tens of thousands of layers becomes current without
// the window stopping; the bridge decodes on the spot a document that came without it. Keeps what it
// could not give back: entries that do not decode and local media files that are not there. A plain
// value; made on any thread, then used by the main thread only.
#pragma once

#include "Production/CameraLayerDevices.h"
#include "Production/CompositedLayer.h"
#include "Production/SceneLayout.h"

#include "Platform/Runtime/CancellationToken.h"
#include "Project/PreparedProduction.h"
#include "Project/ProductionRecords.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

namespace tessaroy::production {

class DecodedLayerRecords final : public project::PreparedProduction {
public:
    // What the project store runs for each bundle it reads: `decode`.
    static project::PreparedProduction::Preparer preparer();
    // Nothing once `cancel` is cancelled.
    static std::shared_ptr<DecodedLayerRecords> decode(
        const project::ProductionRecords& records, const platform::CancellationToken& cancel = {});

    // Made of these very records, not of ones written since.
    bool isMadeOf(const project::ProductionRecords& records) const;

    std::vector<CompositedLayer> programLayers;
    std::vector<CompositedLayer> previewLayers;
    std::vector<SceneLayout> scenes;
    CameraLayerDevices::StoredDevices storedDevices;
    int lostLayers = 0;
    int lostScenes = 0;
    QStringList missingMedia;

private:
    QList<nlohmann::json> layersRead_;
    QList<nlohmann::json> scenesRead_;
};

} // namespace tessaroy::production
