// Turns a BGRA program picture into a timed I420 frame of the picture's own size for the encoders
// (libyuv, BT.601 video range). Frames come from a pool per size: the target
// size's is made with the converter, another size's on first use and kept for the converter's life. A
// frame goes back to its pool when its last holder lets go, so an encoder may keep one while the next
// is made. Owned by one encoder; one thread at a time.
#pragma once

#include "Platform/Gfx/Texture.h"
#include "Platform/Media/ConvertedPicture.h"
#include "Platform/Media/PictureConversionError.h"
#include "Platform/Time/MediaTime.h"

#include <expected>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

extern "C" {
struct AVBufferPool;
}

namespace tessaroy::platform {

class BgraToI420Converter {
public:
    static constexpr MediaTime defaultDuration {1, 30};

    static std::expected<std::unique_ptr<BgraToI420Converter>, PictureConversionError> make(
        int targetWidth = 1920, int targetHeight = 1080);
    ~BgraToI420Converter();
    BgraToI420Converter(const BgraToI420Converter&) = delete;
    BgraToI420Converter& operator=(const BgraToI420Converter&) = delete;

    // Nothing is done once `cancel` has been requested.
    std::expected<ConvertedPicture, PictureConversionError> convert(const Texture& picture,
        MediaTime timestamp, MediaTime duration = defaultDuration, std::stop_token cancel = {});

    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }
    // The sizes other than the target's that have a pool, as "<width>x<height>".
    std::vector<std::string> dynamicPoolSizes() const;

private:
    BgraToI420Converter(int targetWidth, int targetHeight, AVBufferPool* pool);
    static std::expected<AVBufferPool*, PictureConversionError> makePool(int width, int height);
    std::expected<AVBufferPool*, PictureConversionError> poolFor(int width, int height);
    std::expected<std::shared_ptr<AVFrame>, PictureConversionError> makeFrame(int width, int height);

    const int targetWidth_;
    const int targetHeight_;
    AVBufferPool* targetPool_;
    std::map<std::string, AVBufferPool*> dynamicPools_;
};

} // namespace tessaroy::platform
