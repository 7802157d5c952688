/*
 * A picture passes through steps that report their own error kinds: a pool is found for its size,
 * a frame is laid over a buffer from that pool, libyuv fills the three planes, and the times are
 * attached. Nothing is scaled; the target size only decides which pool exists from the start. The
 * target's pool has its own member and the others sit in a map, and the destructor releases them
 * all. Finished frames hold their own buffer reference, so they may outlive the converter.
 */
#include "Platform/Media/BgraToI420Converter.h"

#include "Platform/Log/Console.h"

#include <fmt/format.h>
#include <libyuv/convert_from_argb.h>

#include <cerrno>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

namespace tessaroy::platform {

namespace {

// Rows aligned for libyuv's and x264's vector loads.
constexpr int rowAlignment = 32;

// The separator keeps sizes apart whose digits run together alike: 12x34 and 123x4 are different
// keys.
std::string sizeKey(int width, int height)
{
    return fmt::format("{}x{}", width, height);
}

} // namespace

std::expected<std::unique_ptr<BgraToI420Converter>, PictureConversionError> BgraToI420Converter::make(
    int targetWidth, int targetHeight)
{
    // The pool comes first, so a failure leaves no half-built converter; the constructor then
    // takes ownership of it.
    auto pool = makePool(targetWidth, targetHeight);
    if (!pool)
        return std::unexpected(pool.error());
    console(fmt::format("🎬 TextureConverter: Initialized for {}x{} BGRA", targetWidth, targetHeight));
    return std::unique_ptr<BgraToI420Converter>(new BgraToI420Converter(targetWidth, targetHeight, *pool));
}

BgraToI420Converter::BgraToI420Converter(int targetWidth, int targetHeight, AVBufferPool* pool)
    : targetWidth_(targetWidth)
    , targetHeight_(targetHeight)
    , targetPool_(pool)
{
}

// Each pool is freed once the last of its frames has come back.
BgraToI420Converter::~BgraToI420Converter()
{
    av_buffer_pool_uninit(&targetPool_);
    for (auto& [key, pool] : dynamicPools_)
        av_buffer_pool_uninit(&pool);
}

// The order is that of the key text, not of the numbers: "1280x720" comes before "640x360".
std::vector<std::string> BgraToI420Converter::dynamicPoolSizes() const
{
    std::vector<std::string> sizes;
    for (const auto& [key, pool] : dynamicPools_)
        sizes.push_back(key);
    return sizes;
}

std::expected<AVBufferPool*, PictureConversionError> BgraToI420Converter::makePool(int width, int height)
{
    // The size includes row padding. For 1000x500, luma rows grow to 1024 bytes and chroma rows
    // from 500 to 512, which gives 1024 * 500 + 2 * 512 * 250 = 768000 bytes. It must use the same
    // alignment as the plane layout in makeFrame, or the planes would not fit the buffer. A size
    // that is not positive makes no pool.
    const int bytes = width > 0 && height > 0
        ? av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, rowAlignment)
        : -1;
    AVBufferPool* pool = bytes > 0 ? av_buffer_pool_init(std::size_t(bytes), nullptr) : nullptr;
    if (!pool)
        return std::unexpected(
            PictureConversionError {PictureConversionError::Kind::pixelBufferPoolCreationFailed, {}});
    return pool;
}

std::expected<AVBufferPool*, PictureConversionError> BgraToI420Converter::poolFor(int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::unexpected(
            PictureConversionError {PictureConversionError::Kind::pixelBufferCreationFailed, {}});
    if (width == targetWidth_ && height == targetHeight_)
        return targetPool_;
    const std::string key = sizeKey(width, height);
    if (const auto found = dynamicPools_.find(key); found != dynamicPools_.end())
        return found->second;
    // Only a pool that was made is stored, so after a failure the next picture of this size tries
    // again.
    auto pool = makePool(width, height);
    if (pool)
        dynamicPools_.emplace(key, *pool);
    return pool;
}

std::expected<std::shared_ptr<AVFrame>, PictureConversionError> BgraToI420Converter::makeFrame(
    int width, int height)
{
    auto pool = poolFor(width, height);
    if (!pool)
        return std::unexpected(pool.error());
    // Takes a returned buffer or allocates a new one. Its old contents are not cleared; the
    // conversion overwrites the picture.
    AVBufferRef* buffer = av_buffer_pool_get(*pool);
    if (!buffer)
        return std::unexpected(
            PictureConversionError {PictureConversionError::Kind::pixelBufferCreationFailed, {}});
    // The frame carries the picture's description: format, size and colour.
    std::shared_ptr<AVFrame> frame(av_frame_alloc(), [](AVFrame* owned) { av_frame_free(&owned); });
    if (!frame) {
        // No frame owns the buffer yet, so it has to be given back by hand here.
        av_buffer_unref(&buffer);
        console(fmt::format(
            "🎬 TextureConverter: Failed to create format description - result: {}", AVERROR(ENOMEM)));
        return std::unexpected(
            PictureConversionError {PictureConversionError::Kind::formatDescriptionCreationFailed, {}});
    }
    // The frame owns the reference from now on: freeing it, on a later error too, returns the
    // buffer to its pool.
    frame->buf[0] = buffer;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    // These tags have to match what ARGBToI420 writes, BT.601 in limited range; with others a
    // viewer would show shifted colours.
    frame->colorspace = AVCOL_SPC_SMPTE170M;
    frame->color_primaries = AVCOL_PRI_SMPTE170M;
    frame->color_trc = AVCOL_TRC_SMPTE170M;
    frame->color_range = AVCOL_RANGE_MPEG;
    // The planes laid over the pooled memory, for the conversion to write.
    const int laid = av_image_fill_arrays(
        frame->data, frame->linesize, buffer->data, AV_PIX_FMT_YUV420P, width, height, rowAlignment);
    if (laid < 0) {
        console(fmt::format("🎬 TextureConverter: Failed to create graphics texture - result: {}", laid));
        return std::unexpected(
            PictureConversionError {PictureConversionError::Kind::textureCreationFailed, {}});
    }
    return frame;
}

std::expected<ConvertedPicture, PictureConversionError> BgraToI420Converter::convert(
    const Texture& picture, MediaTime timestamp, MediaTime duration, std::stop_token cancel)
{
    // Looked at only once, on entry: a request made during the conversion does not stop it.
    if (cancel.stop_requested())
        return std::unexpected(PictureConversionError {PictureConversionError::Kind::cancelled, {}});
    auto frame = makeFrame(picture.width(), picture.height());
    if (!frame)
        return std::unexpected(frame.error());
    // A copy cannot change the pixel format, so only 8-bit BGRA is taken.
    if (picture.pixelFormat() != PixelFormat::bgra8Unorm || !picture.bytes())
        return std::unexpected(PictureConversionError {
            PictureConversionError::Kind::computeFailed, "the picture is not 8-bit BGRA"});
    AVFrame& target = **frame;
    // libyuv's ARGB is B, G, R, A in memory: our BGRA.
    const int converted = libyuv::ARGBToI420(picture.bytes(), int(picture.bytesPerRow()), target.data[0],
        target.linesize[0], target.data[1], target.linesize[1], target.data[2], target.linesize[2],
        picture.width(), picture.height());
    if (converted != 0)
        return std::unexpected(PictureConversionError {PictureConversionError::Kind::computeFailed,
            fmt::format("the conversion returned {}", converted)});
    // Checked after the pixels are done; on this error the frame is dropped and its buffer goes
    // back to the pool.
    if (!timestamp.isNumeric() || !duration.isNumeric()) {
        console(
            fmt::format("🎬 TextureConverter: Failed to create sample buffer - result: {}", AVERROR(EINVAL)));
        return std::unexpected(
            PictureConversionError {PictureConversionError::Kind::sampleBufferCreationFailed, {}});
    }
    // The frame becomes a pointer to const here, so its holders can only read it.
    return ConvertedPicture {std::move(*frame), timestamp, duration};
}

} // namespace tessaroy::platform
