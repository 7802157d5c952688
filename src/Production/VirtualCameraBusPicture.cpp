/*
 * Turns the stage camera chosen for one bus into that bus's picture. picture() asks the shared
 * renders for a source when the camera or rate changes, wraps the source's latest frame as a
 * texture and sends it through the bus effects. livePicture() hands out a function that reads the
 * same source's newest picture by itself, through the state in ticks_ that it shares with this
 * object. The counts that function keeps there feed the rate line in the log. idle() gives the
 * source up, after which picture() can start afresh.
 */
#include "Production/VirtualCameraBusPicture.h"

#include "Production/VirtualCameraRenders.h"

#include "Platform/Log/Console.h"
#include "Studio/VirtualCameraFrameSource.h"

#include <algorithm>
#include <utility>

namespace tessaroy::production {

VirtualCameraBusPicture::VirtualCameraBusPicture(VirtualCameraRenders& renders, QString busName)
    : renders_(renders)
    , busName_(std::move(busName))
{
}

// The renders know this object by its address, so they must outlive it and be told before it goes.
VirtualCameraBusPicture::~VirtualCameraBusPicture()
{
    logStageRate();
    renders_.leave(this);
}

platform::SharedTexture VirtualCameraBusPicture::picture(const std::shared_ptr<studio::VirtualCamera>& camera,
    double framesPerSecond, const effects::SharedEffectChain& busEffects)
{
    if (unavailable_)
        return nullptr;
    // At most 30 times a second: without a GPU the stage is drawn on the CPU.
    framesPerSecond = std::min(framesPerSecond, 30.0);
    // The capped rate is compared: a change from 60 to 50 frames asks for nothing new, as both
    // become 30.
    if (camera != camera_ || framesPerSecond != framesPerSecond_) {
        auto shown = renders_.show(this, camera, framesPerSecond);
        if (!shown) {
            // Stays set until idle(), so a failure is logged once instead of on every call.
            unavailable_ = true;
            camera_ = nullptr;
            source_ = nullptr;
            texture_ = nullptr;
            platform::console(QStringLiteral("⚠️ Virtual camera on ") + busName_
                + QStringLiteral(" cannot be drawn: ") + shown.error());
            return nullptr;
        }
        if (camera != camera_)
            logStageRate();
        camera_ = camera;
        source_ = *shown;
        framesPerSecond_ = framesPerSecond;
        // Functions already handed out load this on each call, so they move to the new source
        // without being made again.
        ticks_->newest = source_->newestPicture();
    }
    if (ticks_->served - servedAtLine_ >= ticksPerRateLine)
        logStageRate();
    // Until a new source has a frame, or when wrapping fails, texture_ keeps the picture before
    // it.
    const platform::SharedPixelBuffer frame = source_->latestFrame();
    // The same buffer gives the same texture, so an unchanged stage draws nothing new downstream.
    if (frame && (!texture_ || texture_->pixelBuffer() != frame)) {
        auto wrapped = platform::Texture::wrapPlane(frame, 0, platform::PixelFormat::bgra8Unorm);
        if (wrapped)
            texture_ = *wrapped;
    }
    return throughEffects(texture_, busEffects);
}

std::function<platform::SharedTexture()> VirtualCameraBusPicture::livePicture(
    const effects::SharedEffectChain& busEffects) const
{
    const effects::SharedEffectChainSnapshot chain = busEffects ? busEffects->snapshot() : nullptr;
    // The function applies no effects, so none is given while the chain would change the picture.
    // This is decided here, not on each later call.
    if (!source_ || (chain && chain->isEnabled && !chain->effects.empty() && effectQueue_))
        return {};
    // Captures the shared state and not this object, so the function may outlive it.
    return [ticks = ticks_]() -> platform::SharedTexture {
        const auto newest = ticks->newest.load();
        platform::SharedPixelBuffer frame = newest ? newest->get() : nullptr;
        if (!frame)
            return nullptr;
        ++ticks->served;
        if (frame == ticks->frame) {
            ++ticks->repeated;
            return ticks->texture;
        }
        auto wrapped = platform::Texture::wrapPlane(frame, 0, platform::PixelFormat::bgra8Unorm);
        if (!wrapped)
            return nullptr;
        ticks->frame = std::move(frame);
        ticks->texture = *wrapped;
        return ticks->texture;
    };
}

std::uint64_t VirtualCameraBusPicture::ticksServed() const
{
    return ticks_->served;
}

std::uint64_t VirtualCameraBusPicture::picturesRepeated() const
{
    return ticks_->repeated;
}

void VirtualCameraBusPicture::logStageRate()
{
    // Repeats first: a tick between the two reads is counted in the next line.
    const std::uint64_t repeatedNow = ticks_->repeated;
    const std::uint64_t servedNow = ticks_->served;
    const std::uint64_t served = servedNow - std::exchange(servedAtLine_, servedNow);
    // A repeat that fell between the last line's two reads is counted here and could exceed this
    // span's ticks; without the cap the unsigned subtraction below would wrap. With 900 served
    // after 300 and 400 repeated after 100, the line says 300 of 600, 50.0 % new.
    const std::uint64_t repeated
        = std::min(repeatedNow - std::exchange(repeatedAtLine_, repeatedNow), served);
    if (served == 0)
        return;
    platform::console(
        QStringLiteral("🎥 Stage camera on %1: its picture repeated on %2 of %3 ticks (%4 % new)")
            .arg(busName_)
            .arg(repeated)
            .arg(served)
            .arg(QString::number(100.0 * double(served - repeated) / double(served), 'f', 1)));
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
    // The signature makes an unchanged picture run again when the chain changes.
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
            // The lock is held across the commit, so a run that finishes at once cannot clear the
            // flag before it is set here.
            effected_->isRunning = commandBuffer->commit().has_value();
            effectedFrom_ = plain;
            effectedSignature_ = signature;
        }
    }
    // The last finished result may belong to an earlier picture; before the first one the plain
    // picture is shown.
    return effected_->picture ? effected_->picture : plain;
}

void VirtualCameraBusPicture::idle()
{
    logStageRate();
    // The ticks' last picture stays theirs until the next camera's first.
    ticks_->newest.store(nullptr);
    renders_.leave(this);
    camera_ = nullptr;
    source_ = nullptr;
    // With camera and rate reset, even the same camera is requested from the renders again.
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
