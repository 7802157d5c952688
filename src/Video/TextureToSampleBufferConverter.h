// Turns a BGRA texture (a program frame) into a timed BGRA sample buffer for the movie writer and the
// streaming encoder: the texture is copied on the converter's command queue into a pixel buffer from a
// pool for its size (the target size, or one made on first use for each other size and kept), and the
// buffer is handed out with the caller's timing. A pool never hands out a buffer the recorder or the
// streamer still holds; it grows instead.
//
// Made once by its user and shared. `convertTexture` may be called from any thread that runs a Qt event
// loop; it suspends while the copy runs and resumes on the caller's thread. Several conversions may be
// under way at once, each with its own pixel buffer; the pool table is locked.
#pragma once

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/PixelBufferPool.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/MediaTime.h"
#include "Video/SampleBuffer.h"

#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessaroy::video {

class TextureToSampleBufferConverter {
public:
    struct ConversionError {
        enum class Kind {
            deviceError,
            metalComputeError,
            pixelBufferPoolCreationFailed,
            pixelBufferCreationFailed,
            metalTextureCreationFailed,
            commandBufferCreationFailed,
            cancelled,
        };
        Kind kind;
        std::string detail;

        std::string description() const;
        bool operator==(const ConversionError&) const = default;
    };

    static std::expected<std::shared_ptr<TextureToSampleBufferConverter>, ConversionError> make(
        std::shared_ptr<platform::Device> device, int targetWidth = 1920, int targetHeight = 1080);

    // A BGRA texture of any size; the duration is 1/30 s unless given. A cancelled token fails before
    // any work.
    QCoro::Task<std::expected<SampleBuffer, ConversionError>> convertTexture(platform::SharedTexture texture,
        platform::MediaTime timestamp, platform::MediaTime duration = platform::MediaTime(1, 30),
        platform::CancellationToken cancellation = {});

    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }
    // "1280x720" for each pool made for a size other than the target size.
    std::vector<std::string> dynamicPixelBufferPoolKeys() const;
    const std::shared_ptr<platform::PixelBufferPool>& pixelBufferPool() const { return pixelBufferPool_; }

private:
    TextureToSampleBufferConverter(std::shared_ptr<platform::Device> device,
        std::shared_ptr<platform::CommandQueue> commandQueue,
        std::shared_ptr<platform::PixelBufferPool> pixelBufferPool, int targetWidth, int targetHeight);

    static std::expected<std::shared_ptr<platform::PixelBufferPool>, ConversionError> makePixelBufferPool(
        int width, int height);
    std::expected<std::shared_ptr<platform::PixelBufferPool>, ConversionError> pixelBufferPoolFor(
        int width, int height);
    std::expected<std::shared_ptr<platform::PixelBuffer>, ConversionError> createPixelBuffer(
        int width, int height);

    std::shared_ptr<platform::Device> device_;
    std::shared_ptr<platform::CommandQueue> commandQueue_;
    const std::shared_ptr<platform::PixelBufferPool> pixelBufferPool_;
    const int targetWidth_;
    const int targetHeight_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<platform::PixelBufferPool>> dynamicPixelBufferPools_;
};

} // namespace tessaroy::video
