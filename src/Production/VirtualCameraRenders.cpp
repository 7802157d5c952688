/*
 * Keeps one render per camera address, where the set of users decides whether its source streams.
 * `show` moves a user from its old render to the new one, making the source on first use, and
 * `leave` takes the user out. A render whose last user goes is stopped by `rest` but stays in the
 * map until a later `show` finds its camera gone from the stage.
 */
#include "Production/VirtualCameraRenders.h"

#include "Studio/VirtualCameraFrameSource.h"

#include <algorithm>

namespace tessaroy::production {

VirtualCameraRenders::VirtualCameraRenders(studio::VirtualStudioManager& stage, QSize renderSize)
    : stage_(stage)
    , renderSize_(renderSize)
{
}

VirtualCameraRenders::~VirtualCameraRenders() = default;

std::expected<studio::VirtualCameraFrameSource*, QString> VirtualCameraRenders::show(
    const void* user, const std::shared_ptr<studio::VirtualCamera>& camera, double framesPerSecond)
{
    // Leaving comes first so that the render this user had can count as unused in the sweep below.
    // It also means that a failed `show` leaves the user with no camera.
    leave(user);
    // Resting renders of cameras taken off the stage are let go.
    const auto& cameras = stage_.virtualCameras.get();
    std::erase_if(renders_, [&](const auto& entry) {
        return entry.second.users.empty()
            && std::ranges::none_of(cameras, [&](const auto& kept) { return kept.get() == entry.first; });
    });
    Render& render = renders_[camera.get()];
    if (!render.source) {
        auto made = studio::VirtualCameraFrameSource::make(stage_, renderSize_.width(), renderSize_.height());
        if (!made) {
            renders_.erase(camera.get());
            return std::unexpected(made.error());
        }
        render.source = std::move(*made);
    }
    // A camera made where a removed one was is another camera.
    if (render.source->currentCamera.get() != camera)
        render.source->currentCamera = camera;
    render.users.insert(user);
    // The rate belongs to the shared render, so the latest caller's rate replaces it for every
    // user.
    if (framesPerSecond != render.framesPerSecond || !render.source->isStreamingVirtualFeed.get()) {
        render.source->stopVirtualStream();
        render.source->startVirtualStream(framesPerSecond);
        render.framesPerSecond = framesPerSecond;
        // The camera's picture now rather than a tick later.
        render.source->tick();
    }
    return render.source.get();
}

void VirtualCameraRenders::leave(const void* user)
{
    for (auto& [camera, render] : renders_)
        if (render.users.erase(user) && render.users.empty())
            rest(render);
}

void VirtualCameraRenders::rest(Render& render)
{
    render.source->stopVirtualStream();
    // Differs from any positive rate, so the next `show` restarts the stream.
    render.framesPerSecond = 0;
}

const studio::VirtualCameraFrameSource* VirtualCameraRenders::sourceOf(
    const studio::VirtualCamera& camera) const
{
    const auto found = renders_.find(&camera);
    return found == renders_.end() ? nullptr : found->second.source.get();
}

} // namespace tessaroy::production
