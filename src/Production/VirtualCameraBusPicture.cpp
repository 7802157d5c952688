#include "Production/VirtualCameraBusPicture.h"

#include "Platform/Log/Console.h"
#include "Studio/VirtualCameraFrameSource.h"

#include <algorithm>

namespace tessaroy::production {

VirtualCameraBusPicture::VirtualCameraBusPicture(
    studio::VirtualStudioManager& stage, QString busName, QSize renderSize)
    : stage_(stage)
    , busName_(std::move(busName))
    , renderSize_(renderSize)
{
}

VirtualCameraBusPicture::~VirtualCameraBusPicture() = default;

platform::SharedTexture VirtualCameraBusPicture::picture(
    const std::shared_ptr<studio::VirtualCamera>& camera, double framesPerSecond)
{
    if (unavailable_)
        return nullptr;
    // At most 30 times a second: without a GPU the stage is drawn on the CPU.
    framesPerSecond = std::min(framesPerSecond, 30.0);
    if (!source_) {
        auto made = studio::VirtualCameraFrameSource::make(stage_, renderSize_.width(), renderSize_.height());
        if (!made) {
            unavailable_ = true;
            platform::console(QStringLiteral("⚠️ Virtual camera on ") + busName_ + QStringLiteral(" cannot be drawn: ") + made.error());
            return nullptr;
        }
        source_ = std::move(*made);
    }
    const bool cut = source_->currentCamera.get() != camera;
    if (cut)
        source_->currentCamera = camera;
    const bool restart = framesPerSecond != framesPerSecond_ || !source_->isStreamingVirtualFeed.get();
    if (restart) {
        source_->stopVirtualStream();
        source_->startVirtualStream(framesPerSecond);
        framesPerSecond_ = framesPerSecond;
    }
    // The new camera's picture now: after a cut the last one is the previous camera's.
    if (cut || restart)
        source_->tick();
    const platform::SharedPixelBuffer frame = source_->latestFrame();
    if (!frame)
        return nullptr;
    // The same buffer gives the same texture, so an unchanged stage draws nothing new downstream.
    if (!texture_ || texture_->pixelBuffer() != frame) {
        auto wrapped = platform::Texture::wrapPlane(frame, 0, platform::PixelFormat::bgra8Unorm);
        texture_ = wrapped ? *wrapped : nullptr;
    }
    return texture_;
}

void VirtualCameraBusPicture::idle()
{
    // The next stage camera on the bus tries for a context again.
    unavailable_ = false;
    if (source_ && source_->isStreamingVirtualFeed.get())
        source_->stopVirtualStream();
    texture_ = nullptr;
}

} // namespace tessaroy::production
