// Turns the production's layers and scenes into the project's records off the main thread, so an
// edit of a show with tens of thousands of layers never holds the window up: the main thread only
// takes the values, an executor of its own encodes them and compares them with the document's.
// Edits made while an encode runs are coalesced into one more encode, of the state as it is when
// that one starts. Each requested encode counts in the document's pending edits until its records
// are in the document, so a save, a close and a quit wait for the latest state. Main thread only.
#pragma once

#include "Production/CameraLayerDevices.h"
#include "Production/LayerStack.h"
#include "Production/SceneLayout.h"

#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Project/ProductionRecords.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::platform {
class SerialExecutor;
}

namespace tessaroy::project {
class ProjectState;
}

namespace tessaroy::production {

class ProductionRecordsEncoder {
public:
    // The stack a stored layer entry names.
    static constexpr const char* programStack = "program";
    static constexpr const char* previewStack = "preview";

    // What an encode takes from the production on the main thread: the stacks shared, the rest copied.
    struct Snapshot {
        LayerStack programLayers;
        LayerStack previewLayers;
        std::vector<SceneLayout> scenes;
        CameraLayerDevices::Devices cameraDevices;
        // Already in their stored form: few, and made of objects that live on the main thread.
        project::ProductionRecords others;
    };
    // The production's state for `document`, or nothing when the production no longer holds it.
    using TakeSnapshot = std::function<std::optional<Snapshot>(const project::ProjectState& document)>;

    explicit ProductionRecordsEncoder(TakeSnapshot takeSnapshot);
    ~ProductionRecordsEncoder();
    ProductionRecordsEncoder(const ProductionRecordsEncoder&) = delete;
    ProductionRecordsEncoder& operator=(const ProductionRecordsEncoder&) = delete;

    // The production changed: its records go into `document` (marked unsaved when they differ), at
    // once or after the encode under way. A failed encode marks the document unsaved and its
    // pending edits tell why.
    void request(const std::shared_ptr<project::ProjectState>& document);

    // `others` with the layers and scenes of `snapshot` in their stored form; nothing once `cancel`
    // is cancelled. Any thread.
    static std::optional<project::ProductionRecords> encode(
        Snapshot snapshot, const platform::CancellationToken& cancel);

private:
    QCoro::Task<> encodeFrom(std::shared_ptr<project::ProjectState> document);

    TakeSnapshot takeSnapshot_;
    // The document whose encode runs, and the one to encode after it.
    std::shared_ptr<project::ProjectState> running_;
    std::shared_ptr<project::ProjectState> next_;
    platform::CancellationSource cancellation_;
    // Gone with this encoder, for the encode that resumes after it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last: destroyed first, while the state above is whole.
    std::unique_ptr<platform::SerialExecutor> executor_;
};

} // namespace tessaroy::production
