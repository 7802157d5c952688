#include "Production/VirtualCameraBusPicture.h"

#include "Production/VirtualCameraRenders.h"

#include "Platform/Log/Console.h"
#include "Studio/VirtualCameraFrameSource.h"

#include <algorithm>

namespace tessaroy::production {

VirtualCameraBusPicture::VirtualCameraBusPicture(VirtualCameraRenders& renders, QString busName)
    : renders_(renders)
    , busName_(std::move(busName))
{
}

VirtualCameraBusPicture::~VirtualCameraBusPicture()
{
    renders_.leave(this);
}

platform::SharedTexture VirtualCameraBusPicture::picture(const std::shared_ptr<studio::VirtualCamera>& camera,
    double framesPerSecond, const effects::SharedEffectChain& busEffects)
{
    if (unavailable_)
        return nullptr;
    // At most 30 times a second: without a GPU the stage is drawn on the CPU.
    framesPerSecond = std::min(framesPerSecond, 30.0);
    if (camera != camera_ || framesPerSecond != framesPerSecond_) {
        auto shown = renders_.show(this, camera, framesPerSecond);
        if (!shown) {
            unavailable_ = true;
            camera_ = nullptr;
            source_ = nullptr;
            texture_ = nullptr;
            platform::console(QStringLiteral("⚠️ Virtual camera on ") + busName_
                + QStringLiteral(" cannot be drawn: ") + shown.error());
            return nullptr;
        }
        camera_ = camera;
        source_ = *shown;
        framesPerSecond_ = framesPerSecond;
    }
    const platform::SharedPixelBuffer frame = source_->latestFrame();
    // The same buffer gives the same texture, so an unchanged stage draws nothing new downstream.
    if (frame && (!texture_ || texture_->pixelBuffer() != frame)) {
        auto wrapped = platform::Texture::wrapPlane(frame, 0, platform::PixelFormat::bgra8Unorm);
        if (wrapped)
            texture_ = *wrapped;
    }
    return throughEffects(texture_, busEffects);
}

platform::SharedTexture VirtualCameraBusPicture::throughEffects(
    const platform::SharedTexture& plain, const effects::SharedEffectChain& busEffects)
{
    const effects::SharedEffectChainSnapshot chain = busEffects ? busEffects->snapshot() : nullptr;
    if (!plain || !chain || !chain->isEnabled || chain->effects.empty() || !effectQueue_)
        return plain;
    std::lock_guard lock(effected_->mutex);
    // One run at a time: a picture that comes meanwhile waits for the next call, newest first.
    const std::string signature = chain->cacheSignature + "#" + std::to_string(chain->revision);
    if (!effected_->isRunning && (plain != effectedFrom_ || signature != effectedSignature_)) {
        const platform::SharedCommandBuffer commandBuffer = effectQueue_->makeCommandBuffer();
        if (commandBuffer) {
            commandBuffer->setLabel("VirtualCameraBusPicture.busEffects");
            platform::SharedTexture result = chain->apply(plain, *commandBuffer, *device_, nullptr);
            commandBuffer->addCompletedHandler(
                [effected = effected_, result](const platform::CommandBuffer& done) {
                    std::lock_guard lock(effected->mutex);
                    effected->isRunning = false;
                    if (done.status() == platform::CommandBufferStatus::completed)
                        effected->picture = result;
                });
            effected_->isRunning = commandBuffer->commit().has_value();
            effectedFrom_ = plain;
            effectedSignature_ = signature;
        }
    }
    return effected_->picture ? effected_->picture : plain;
}

void VirtualCameraBusPicture::idle()
{
    renders_.leave(this);
    camera_ = nullptr;
    source_ = nullptr;
    framesPerSecond_ = 0;
    texture_ = nullptr;
    effectedFrom_ = nullptr;
    {
        std::lock_guard lock(effected_->mutex);
        effected_->picture = nullptr;
    }
    // The next stage camera on the bus tries for a context again.
    unavailable_ = false;
}

} // namespace tessaroy::production
