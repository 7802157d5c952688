/*
 * Turns the player's NV12 pictures into BGRA textures along two separate paths. A render's refresh
 * asks the player for a picture, takes a ring texture and records the conversion on the caller's
 * command buffer without committing it. The still preview instead uses a throwaway texture and a
 * queue of its own, and blocks until the result can be read. The ring and the newest texture are
 * shared state, touched only under the mutex.
 */
#include "Effects/BackgroundVideoFrames.h"

#include "Platform/Gfx/ConvertParams.h"

#include <fmt/format.h>

namespace tessaroy::effects {

namespace {

// Enough for the frames in flight behind the one being drawn; past it a picture is skipped.
constexpr std::size_t maximumRingSize = 6;

} // namespace

std::expected<std::shared_ptr<BackgroundVideoFrames>, platform::GfxError> BackgroundVideoFrames::make(
    std::shared_ptr<platform::MediaPlayerVideoOutput> output, std::shared_ptr<platform::Device> device)
{
    if (!output)
        return std::unexpected(platform::GfxError::missingArgument);
    auto converter = platform::NV12ToBGRAConverter::make(device);
    if (!converter)
        return std::unexpected(converter.error());
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<BackgroundVideoFrames>(
        new BackgroundVideoFrames(std::move(output), std::move(device), std::move(*converter)));
}

BackgroundVideoFrames::BackgroundVideoFrames(std::shared_ptr<platform::MediaPlayerVideoOutput> output,
    std::shared_ptr<platform::Device> device, platform::NV12ToBGRAConverter converter)
    : output_(std::move(output))
    , device_(std::move(device))
    , converter_(std::move(converter))
{
}

// Whatever step yields nothing, the caller gets the previous texture, so the background holds its
// last picture instead of going blank.
platform::SharedTexture BackgroundVideoFrames::refresh(platform::CommandBuffer& commandBuffer)
{
    std::lock_guard lock(mutex_);
    const platform::MediaTime itemTime = output_->currentItemTime();
    if (!output_->hasNewPixelBuffer(itemTime))
        return latest_;
    const platform::SharedPixelBuffer picture = output_->copyPixelBuffer(itemTime).buffer;
    if (!picture)
        return latest_;
    auto planes = platform::NV12ToBGRAConverter::planeTextures(picture);
    if (!planes)
        return latest_;
    platform::SharedTexture target = takeRingTexture(picture->width(), picture->height());
    if (!target)
        return latest_;
    converter_.encode(commandBuffer, std::move(planes->luma), std::move(planes->chroma), target,
        platform::ConvertParams::forPixelBuffer(*picture));
    // Replaced only once the conversion is encoded; the former texture loses this reference and
    // can be reused when its other holders let go.
    latest_ = std::move(target);
    return latest_;
}

platform::SharedTexture BackgroundVideoFrames::latest() const
{
    std::lock_guard lock(mutex_);
    return latest_;
}

platform::SharedTexture BackgroundVideoFrames::takeRingTexture(int width, int height)
{
    // Checking the front is enough, since every texture in the ring has one size. Clearing drops
    // only the ring's references: textures still held elsewhere live on.
    if (!ring_.empty() && (ring_.front()->width() != width || ring_.front()->height() != height))
        ring_.clear();
    // A count of 1 means only the ring holds it, and a new reference can then come only from here,
    // under the lock. The newest texture counts at least 2, so it is never overwritten.
    for (const platform::SharedTexture& texture : ring_)
        if (texture.use_count() == 1)
            return texture;
    // With six 1920x1080 textures all held, a seventh request gets null and refresh returns the
    // previous picture.
    if (ring_.size() >= maximumRingSize)
        return nullptr;
    auto made = converter_.makeOutputTexture(width, height);
    if (!made)
        return nullptr;
    (*made)->setLabel(fmt::format("Keyer Background {}x{}", width, height));
    ring_.push_back(*made);
    return std::move(*made);
}

// Takes no lock, as it uses neither the ring nor the newest texture.
QImage BackgroundVideoFrames::imageOf(const platform::SharedPixelBuffer& picture) const
{
    auto planes = platform::NV12ToBGRAConverter::planeTextures(picture);
    if (!planes)
        return {};
    auto target = converter_.makeOutputTexture(picture->width(), picture->height());
    const auto queue = device_->makeCommandQueue();
    if (!target || !queue)
        return {};
    const platform::SharedCommandBuffer commandBuffer = queue->makeCommandBuffer();
    converter_.encode(*commandBuffer, std::move(planes->luma), std::move(planes->chroma), *target,
        platform::ConvertParams::forPixelBuffer(*picture));
    if (!commandBuffer->commit())
        return {};
    // The pixels are read back on the CPU below, so the conversion must have finished first.
    commandBuffer->waitUntilCompleted();
    if (commandBuffer->status() != platform::CommandBufferStatus::completed)
        return {};
    // A copy of its own, so the preview does not keep the texture.
    return (*target)->toImage().copy();
}

} // namespace tessaroy::effects
