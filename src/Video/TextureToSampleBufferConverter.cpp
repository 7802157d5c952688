/*
 * Copies a texture into a pooled pixel buffer on a command queue and returns that buffer as a
 * timed sample. The factory creates the queue and the target-size pool up front, so a converter
 * exists only when both succeeded. A conversion picks a pool by size, wraps a new buffer as a
 * texture, encodes the copy and suspends until the command buffer completes. Failures come back as
 * a ConversionError whose kind names the step. The table of extra pools is the one member that
 * conversions modify, under mutex_.
 */
#include "Video/TextureToSampleBufferConverter.h"

#include "Platform/Gfx/CommandBufferCompletion.h"
#include "Platform/Log/Console.h"

#include <fmt/format.h>

#include <algorithm>

namespace tessaroy::video {

using platform::GfxError;
using platform::MediaTime;
using platform::PixelBufferFormat;
using platform::SharedTexture;
using Kind = TextureToSampleBufferConverter::ConversionError::Kind;

namespace {

// The separator keeps keys distinct: without it 1x920 and 19x20 would both give "1920". Width
// comes first, so 1280x720 and 720x1280 get separate pools.
std::string sizeKey(int width, int height)
{
    return fmt::format("{}x{}", width, height);
}

} // namespace

std::string TextureToSampleBufferConverter::ConversionError::description() const
{
    // Only the device and compute kinds carry a detail worth appending. Without a default case a
    // compiler can warn when a new kind is not handled here; the text after the switch covers a
    // value outside the enumeration.
    switch (kind) {
    case Kind::deviceError:
        return "Graphics device error: " + detail;
    case Kind::metalComputeError:
        return "Graphics compute error: " + detail;
    case Kind::pixelBufferPoolCreationFailed:
        return "Failed to create pixel buffer pool";
    case Kind::pixelBufferCreationFailed:
        return "Failed to create pixel buffer";
    case Kind::metalTextureCreationFailed:
        return "Failed to create a texture from the pixel buffer";
    case Kind::commandBufferCreationFailed:
        return "Failed to create a command buffer";
    case Kind::cancelled:
        return "The conversion was cancelled";
    }
    return "Unknown conversion error";
}

std::expected<std::shared_ptr<TextureToSampleBufferConverter>,
    TextureToSampleBufferConverter::ConversionError>
TextureToSampleBufferConverter::make(
    std::shared_ptr<platform::Device> device, int targetWidth, int targetHeight)
{
    if (!device)
        return std::unexpected(ConversionError {Kind::deviceError, "No device"});
    auto commandQueue = device->makeCommandQueue();
    if (!commandQueue)
        return std::unexpected(ConversionError {Kind::deviceError, "Failed to create command queue"});
    commandQueue->setLabel("TextureToSampleBufferConverter");
    // Made here and not on first use, so a target size the pool refuses fails the factory and not
    // a later conversion.
    auto pool = makePixelBufferPool(targetWidth, targetHeight);
    if (!pool)
        return std::unexpected(pool.error());
    platform::console(
        fmt::format("🎬 TextureConverter: Initialized for {}x{} BGRA", targetWidth, targetHeight));
    // The constructor is private, which rules out std::make_shared. The device is moved only now
    // because the queue was made from it above.
    return std::shared_ptr<TextureToSampleBufferConverter>(new TextureToSampleBufferConverter(
        std::move(device), std::move(commandQueue), std::move(*pool), targetWidth, targetHeight));
}

TextureToSampleBufferConverter::TextureToSampleBufferConverter(std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue,
    std::shared_ptr<platform::PixelBufferPool> pixelBufferPool, int targetWidth, int targetHeight)
    : device_(std::move(device))
    , commandQueue_(std::move(commandQueue))
    , pixelBufferPool_(std::move(pixelBufferPool))
    , targetWidth_(targetWidth)
    , targetHeight_(targetHeight)
{
}

std::expected<std::shared_ptr<platform::PixelBufferPool>, TextureToSampleBufferConverter::ConversionError>
TextureToSampleBufferConverter::makePixelBufferPool(int width, int height)
{
    auto pool = platform::PixelBufferPool::make(PixelBufferFormat::bgra8, width, height);
    if (!pool)
        return std::unexpected(ConversionError {Kind::pixelBufferPoolCreationFailed, {}});
    return std::move(*pool);
}

std::expected<std::shared_ptr<platform::PixelBufferPool>, TextureToSampleBufferConverter::ConversionError>
TextureToSampleBufferConverter::pixelBufferPoolFor(int width, int height)
{
    // Also catches a missing texture, which convertTexture passes on as 0x0. Such a size is
    // reported as a failed buffer, not a failed pool, and never reaches the table.
    if (width <= 0 || height <= 0)
        return std::unexpected(ConversionError {Kind::pixelBufferCreationFailed, {}});
    // Needs no lock: the pool pointer and both target sizes are const after construction.
    if (width == targetWidth_ && height == targetHeight_)
        return pixelBufferPool_;
    // Held across lookup, creation and insertion, so two conversions that meet a new size together
    // end up with one pool: the second waits and then finds the first one's entry. Entries are not
    // removed, so the table grows by one pool per distinct size.
    std::lock_guard lock(mutex_);
    const std::string key = sizeKey(width, height);
    if (auto found = dynamicPixelBufferPools_.find(key); found != dynamicPixelBufferPools_.end())
        return found->second;
    // Only a pool that was made is stored. After a failure the key stays absent, and the next
    // request for that size tries again.
    auto pool = makePixelBufferPool(width, height);
    if (pool)
        dynamicPixelBufferPools_.emplace(key, *pool);
    return pool;
}

std::expected<std::shared_ptr<platform::PixelBuffer>, TextureToSampleBufferConverter::ConversionError>
TextureToSampleBufferConverter::createPixelBuffer(int width, int height)
{
    auto pool = pixelBufferPoolFor(width, height);
    if (!pool)
        return std::unexpected(pool.error());
    auto buffer = (*pool)->makePixelBuffer();
    if (!buffer)
        return std::unexpected(ConversionError {Kind::pixelBufferCreationFailed, {}});
    return std::move(*buffer);
}

std::vector<std::string> TextureToSampleBufferConverter::dynamicPixelBufferPoolKeys() const
{
    std::lock_guard lock(mutex_);
    // Copied under the lock, so the caller can go through the list while conversions add pools.
    // The order is that of the map's text keys, not of size: "1280x720" comes before "640x480".
    std::vector<std::string> keys;
    for (const auto& entry : dynamicPixelBufferPools_)
        keys.push_back(entry.first);
    return keys;
}

QCoro::Task<std::expected<SampleBuffer, TextureToSampleBufferConverter::ConversionError>>
TextureToSampleBufferConverter::convertTexture(
    SharedTexture texture, MediaTime timestamp, MediaTime duration, platform::CancellationToken cancellation)
{
    // The token is looked at only here. Cancelling after this point does not interrupt the copy,
    // and the sample is still returned.
    if (cancellation.isCancelled())
        co_return std::unexpected(ConversionError {Kind::cancelled, {}});
    const int width = texture ? texture->width() : 0;
    const int height = texture ? texture->height() : 0;
    auto pixelBuffer = createPixelBuffer(width, height);
    if (!pixelBuffer)
        co_return std::unexpected(pixelBuffer.error());

    // The destination is a view of the buffer's memory, which the texture keeps alive.
    const platform::PixelBuffer::Plane plane = (*pixelBuffer)->mutablePlane(0);
    // The row length is the plane's own and not width times four, because rows may be padded: 1366
    // BGRA pixels fill 5464 bytes, but the next row may start later.
    auto destination = platform::Texture::wrap({width, height, platform::PixelFormat::bgra8Unorm,
                                                   platform::TextureUsage::shaderWrite, "SampleBuffer"},
        plane.data, plane.bytesPerRow, *pixelBuffer, true);
    if (!destination) {
        platform::console(fmt::format(
            "🎬 TextureConverter: Failed to create a texture - result: {}", int(destination.error())));
        co_return std::unexpected(ConversionError {Kind::metalTextureCreationFailed, {}});
    }
    auto commandBuffer = commandQueue_->makeCommandBuffer();
    if (!commandBuffer)
        co_return std::unexpected(ConversionError {Kind::commandBufferCreationFailed, {}});
    commandBuffer->setLabel("TextureToSampleBufferConverter");
    // Captured by value, so the closure holds its own references to both textures for as long as
    // the command buffer keeps it.
    commandBuffer->encode([source = texture, target = *destination]() -> std::expected<void, GfxError> {
        // A copy, not a conversion: the formats must agree.
        if (source->pixelFormat() != platform::PixelFormat::bgra8Unorm
            && source->pixelFormat() != platform::PixelFormat::bgra8Unorm_srgb)
            return std::unexpected(GfxError::formatMismatch);
        // The destination was made with the source's size, so the minimum is the whole picture,
        // for example 1280x720 for a 1280x720 source. It also keeps the copy inside both textures
        // should those sizes ever differ.
        const platform::TextureRegion region {
            0, 0, std::min(source->width(), target->width()), std::min(source->height(), target->height())};
        return source->getBytes(target->mutableBytes(), target->bytesPerRow(), region);
    });
    // A buffer made just now cannot have been committed before.
    (void)commandBuffer->commit();
    // Named rather than made in the co_await: GCC 12 destroys a temporary there twice.
    platform::CommandBufferCompletion completion(commandBuffer);
    co_await completion;
    // Asked only after the wait, when the copy has ended. On failure the pixel buffer is dropped
    // here, so no partly written picture leaves the converter.
    if (auto failure = commandBuffer->error())
        co_return std::unexpected(
            ConversionError {Kind::metalComputeError, std::string(platform::gfxErrorText(*failure))});

    co_return SampleBuffer {std::move(*pixelBuffer), timestamp, duration, MediaTime::invalid()};
}

} // namespace tessaroy::video
