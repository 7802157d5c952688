#include "Production/ProductionRecordsEncoder.h"

#include "Production/LayerJson.h"

#include "Platform/Log/Logger.h"
#include "Platform/Runtime/ReleaseInBackground.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Project/ProjectError.h"
#include "Project/ProjectState.h"

#include <expected>
#include <utility>

namespace tessaroy::production {

namespace {

// Layers encoded between two looks at the cancellation.
constexpr std::size_t cancellationStride = 1024;

// The new records, or nothing when they are the stored ones or the encode was cancelled.
using Encoded = std::expected<std::optional<project::ProductionRecords>, project::ProjectError>;

} // namespace

ProductionRecordsEncoder::ProductionRecordsEncoder(TakeSnapshot takeSnapshot)
    : takeSnapshot_(std::move(takeSnapshot))
    , executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("app.tessaroy.production.records")))
{
}

ProductionRecordsEncoder::~ProductionRecordsEncoder()
{
    // The production goes with this encoder, and with it what was still to be encoded; the encode
    // under way ends its own pending edit once it has stopped.
    cancellation_.cancel();
    if (next_)
        next_->pendingEdits.end({});
}

void ProductionRecordsEncoder::request(const std::shared_ptr<project::ProjectState>& document)
{
    if (running_ == nullptr) {
        running_ = document;
        document->pendingEdits.begin();
        [[maybe_unused]] auto encoding = encodeFrom(document);
        return;
    }
    if (next_ == document)
        return;
    // Another document became current meanwhile: the production no longer holds the replaced one.
    if (next_)
        next_->pendingEdits.end({});
    next_ = document;
    document->pendingEdits.begin();
}

QCoro::Task<> ProductionRecordsEncoder::encodeFrom(std::shared_ptr<project::ProjectState> document)
{
    const std::weak_ptr<bool> alive = alive_;
    for (;;) {
        Encoded encoded;
        if (auto snapshot = takeSnapshot_(*document)) {
            // Shared: the job itself may be copied on its way to the executor, the layers never again.
            auto job = [snapshot = std::make_shared<Snapshot>(std::move(*snapshot)),
                           stored = document->production.get(),
                           cancel = cancellation_.token()]() mutable -> Encoded {
                // Out of memory must still end the encode with its reason, or a save would wait for good.
                try {
                    auto records = encode(std::move(*snapshot), cancel);
                    if (records && *records == stored)
                        records.reset();
                    return records;
                } catch (const std::exception& error) {
                    return std::unexpected(project::ProjectError {
                        project::ProjectError::Kind::encoding, QString::fromUtf8(error.what())});
                }
            };
            encoded = co_await executor_->run(std::move(job));
        }
        if (alive.expired()) {
            document->pendingEdits.end({});
            co_return;
        }
        if (!encoded) {
            platform::Logger("app.tessaroy.production", "ProductionRecordsEncoder")
                .error("The production's records could not be encoded: {}", encoded.error().description());
            document->markUnsaved();
        } else if (*encoded) {
            // Freed off the main thread: the replaced records may hold tens of thousands of layers.
            platform::releaseInBackground(document->production.exchange(std::move(**encoded)));
            document->markUnsaved();
        }
        std::shared_ptr<project::ProjectState> next = std::exchange(next_, nullptr);
        document->pendingEdits.end(
            encoded ? project::PendingEdits::Result {} : std::unexpected(encoded.error()));
        running_ = next;
        if (!next)
            co_return;
        document = std::move(next);
    }
}

std::optional<project::ProductionRecords> ProductionRecordsEncoder::encode(
    Snapshot snapshot, const platform::CancellationToken& cancel)
{
    project::ProductionRecords records = std::move(snapshot.others);
    std::size_t encoded = 0;
    const auto keepGoing = [&] { return ++encoded % cancellationStride != 0 || !cancel.isCancelled(); };
    for (const bool isPreview : {false, true}) {
        for (const CompositedLayer& layer : isPreview ? snapshot.previewLayers : snapshot.programLayers) {
            if (!keepGoing())
                return std::nullopt;
            nlohmann::json entry = layerToJson(layer);
            CameraLayerDevices::annotate(snapshot.cameraDevices, layer, entry);
            entry["stack"] = isPreview ? previewStack : programStack;
            records.layers.append(std::move(entry));
        }
    }
    for (const SceneLayout& scene : snapshot.scenes) {
        nlohmann::json entry = sceneToJson(scene);
        for (std::size_t index = 0; index < scene.layers.size(); ++index) {
            if (!keepGoing())
                return std::nullopt;
            CameraLayerDevices::annotate(snapshot.cameraDevices, scene.layers[index], entry["layers"][index]);
        }
        records.scenes.append(std::move(entry));
    }
    return records;
}

} // namespace tessaroy::production
