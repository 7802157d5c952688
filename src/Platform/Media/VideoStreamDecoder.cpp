/*
 * Turns the frames that StreamCodec yields into two-plane pixel buffers, NV12 for 8-bit sources
 * and P010 for deeper ones, tagged with the matrix they were made with. Format, range and matrix
 * are chosen first, and then a frame takes one of three ways: its planes are wrapped as they lie,
 * its luma is wrapped beside freshly interleaved chroma, or it is converted into a pooled buffer.
 * Interlaced frames take the last way whatever their format. The pools and the scaler are kept
 * from frame to frame and replaced when a frame no longer fits them.
 */
#include "Platform/Media/VideoStreamDecoder.h"

#include "Platform/Gfx/AlignedBlock.h"
#include "Platform/Media/FieldBlend.h"

#include <libyuv/convert.h>
#include <libyuv/planar_functions.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <array>

namespace tessaroy::platform {

namespace {

// Enough for a playback queue, the frames in flight and those on screen; past this the decoder skips.
constexpr int maximumPooledBuffers = 24;

// Fewer than three components means grey, with or without alpha. Palette formats count because
// their entries are colours. A format without a descriptor counts as neither.
bool isRgbOrGrey(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor
        && ((descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL))
            || descriptor->nb_components < 3);
}

// The matrix the picture was made with. Untagged material is BT.601, as FFmpeg decodes it: SD by every
// convention, and HD because the untagged HD that reaches a user mostly comes from FFmpeg-based tools,
// which encode untagged RGB with BT.601. RGB and grey are converted with BT.601 and tagged so.
YCbCrMatrix matrixFor(const AVFrame* frame)
{
    if (isRgbOrGrey(AVPixelFormat(frame->format)))
        return YCbCrMatrix::bt601;
    switch (frame->colorspace) {
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return YCbCrMatrix::bt2020;
    case AVCOL_SPC_BT709:
        return YCbCrMatrix::bt709;
    default:
        return YCbCrMatrix::bt601;
    }
}

// An unspecified matrix scales as BT.601, the same fallback that matrixFor uses for untagged
// frames.
int swscaleColorspace(YCbCrMatrix matrix)
{
    switch (matrix) {
    case YCbCrMatrix::bt709:
        return SWS_CS_ITU709;
    case YCbCrMatrix::bt2020:
        return SWS_CS_BT2020;
    case YCbCrMatrix::bt601:
    case YCbCrMatrix::unspecified:
        break;
    }
    return SWS_CS_ITU601;
}

// RGB and grey sources keep every level in full range; YCbCr keeps its own range.
bool isFullRange(const AVFrame* frame)
{
    // The YUVJ formats imply full range by themselves, so they count even when the frame's range
    // field is not set.
    const auto format = AVPixelFormat(frame->format);
    return frame->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P
        || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUVJ440P
        || isRgbOrGrey(format);
}

// Judged by the first component alone: 10-bit luma gives true and leads to P010, 8-bit gives false
// and leads to NV12.
bool isDeep(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && descriptor->comp[0].depth > 8;
}

// Keeps a decoded frame (and the chroma interleaved from it) alive while a pixel buffer uses its planes.
struct WrappedFrame {
    // A clone with its own references to the decoder's buffers. StreamCodec unreferences its frame
    // at the next receive, and the planes must outlive that.
    AVFrame* frame = nullptr;
    std::shared_ptr<std::uint8_t> chroma;
    ~WrappedFrame() { av_frame_free(&frame); }
};

} // namespace

std::expected<std::unique_ptr<VideoStreamDecoder>, MediaError> VideoStreamDecoder::make(
    const AVStream* stream, int threadCount)
{
    // Checked here although StreamCodec::open checks too, because that would report
    // decoderUnavailable instead of noVideoTrack.
    if (!stream)
        return std::unexpected(MediaError::noVideoTrack);
    auto codec = StreamCodec::open(stream, threadCount);
    if (!codec)
        return std::unexpected(codec.error());
    std::unique_ptr<VideoStreamDecoder> decoder(new VideoStreamDecoder);
    decoder->codec_ = std::move(*codec);
    return decoder;
}

VideoStreamDecoder::~VideoStreamDecoder()
{
    sws_freeContext(scaler_);
}

// The handler hears only of what the codec rejects. A picture that receive skips for want of a
// buffer is not reported through it.
void VideoStreamDecoder::setRejectionHandler(std::function<void(int status)> handler)
{
    codec_->onRejected = std::move(handler);
}

int VideoStreamDecoder::width() const
{
    // The codec context's size can change when the stream changes size mid-way, so makePixelBuffer
    // goes by the size of each frame instead.
    return codec_->context()->width;
}

int VideoStreamDecoder::height() const
{
    return codec_->context()->height;
}

std::expected<void, MediaError> VideoStreamDecoder::send(const AVPacket* packet)
{
    return codec_->send(packet);
}

std::expected<std::optional<DecodedPicture>, MediaError> VideoStreamDecoder::receive()
{
    // Loops so that a skipped picture is not mistaken for an empty result, which tells the caller
    // that the decoder needs more input or is drained.
    for (;;) {
        const auto received = codec_->receive();
        if (!received)
            return std::unexpected(received.error());
        if (!*received)
            return std::optional<DecodedPicture> {};
        auto buffer = makePixelBuffer(codec_->frame());
        // The error code decides the outcome: unsupportedPixelFormat is passed on to the caller,
        // while decodeFailed, as from a failed clone or a pool with nothing to give, costs this
        // one picture.
        if (!buffer) {
            if (buffer.error() == MediaError::unsupportedPixelFormat)
                return std::unexpected(buffer.error());
            continue; // every pooled buffer is still held: skip this picture
        }
        // The time belongs to the frame just received and has to be read before the next receive
        // on the codec overwrites it.
        return std::optional<DecodedPicture> {
            DecodedPicture {std::move(*buffer), codec_->presentationNanoseconds()}};
    }
}

void VideoStreamDecoder::flush()
{
    // Only the codec holds state tied to a position in the stream; the pools and the scaler depend
    // on format and size and stay usable after a seek.
    codec_->flush();
}

std::expected<std::shared_ptr<PixelBuffer>, MediaError> VideoStreamDecoder::pooledBuffer(
    PixelBufferFormat format, int width, int height)
{
    // A stream that goes from 1920x1080 to 1280x720 gets a new pool at its first smaller frame;
    // until then one pool serves all frames.
    if (!pool_ || pool_->format() != format || pool_->width() != width || pool_->height() != height) {
        auto pool = PixelBufferPool::make(format, width, height, maximumPooledBuffers);
        if (!pool)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        pool_ = std::move(*pool);
    }
    auto buffer = pool_->makePixelBuffer();
    // Reported as decodeFailed so that receive skips the picture. Failure to make the pool itself
    // is unsupportedPixelFormat, which receive returns as an error.
    if (!buffer)
        return std::unexpected(MediaError::decodeFailed);
    return std::move(*buffer);
}

std::expected<SharedPixelBuffer, MediaError> VideoStreamDecoder::makePixelBuffer(const AVFrame* frame)
{
    const int width = frame->width;
    const int height = frame->height;
    // Bounds the sizes before any stride or block size is computed from them; 16384 itself is
    // still accepted.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return std::unexpected(MediaError::unsupportedPixelFormat);
    const auto sourceFormat = AVPixelFormat(frame->format);
    const bool full = isFullRange(frame);
    const bool deep = isDeep(sourceFormat);
    // A 10-bit video-range frame becomes p010VideoRange. An 8-bit RGB frame becomes nv12FullRange,
    // because isFullRange counts RGB as full.
    const PixelBufferFormat format = deep
        ? (full ? PixelBufferFormat::p010FullRange : PixelBufferFormat::p010VideoRange)
        : (full ? PixelBufferFormat::nv12FullRange : PixelBufferFormat::nv12VideoRange);
    const YCbCrMatrix matrix = matrixFor(frame);
    // Interlaced pictures are blended into a copy of our own: the decoder's planes stay untouched.
    const bool interlaced = frame->interlaced_frame != 0;

    // Decoders that already give bi-planar frames are wrapped without a copy.
    if (!interlaced && (sourceFormat == AV_PIX_FMT_NV12 || sourceFormat == AV_PIX_FMT_P010LE)) {
        auto owner = std::make_shared<WrappedFrame>();
        owner->frame = av_frame_clone(frame);
        if (!owner->frame)
            return std::unexpected(MediaError::decodeFailed);
        const int bytes = deep ? 2 : 1;
        // The last number of a plane is its bytes per pixel: 1 and 2 for NV12, 2 and 4 for P010,
        // as a chroma pixel is a U and V pair. Odd sizes round up, so a width of 1919 has 960
        // chroma pixels.
        const std::array<PixelBuffer::Plane, 2> planes {
            PixelBuffer::Plane {
                owner->frame->data[0], std::size_t(owner->frame->linesize[0]), width, height, bytes},
            PixelBuffer::Plane {owner->frame->data[1], std::size_t(owner->frame->linesize[1]),
                (width + 1) / 2, (height + 1) / 2, bytes * 2},
        };
        // A negative line size means rows stored bottom-up and would become a huge unsigned
        // stride, so the frame is refused before wrap is given the planes.
        if (owner->frame->linesize[0] <= 0 || owner->frame->linesize[1] <= 0)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        auto wrapped = PixelBuffer::wrap(format, width, height, planes, owner);
        if (!wrapped)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        (*wrapped)->setYCbCrMatrix(matrix);
        return SharedPixelBuffer(std::move(*wrapped));
    }

    // 8-bit 4:2:0 from the decoder: the luma plane is used where it lies, only the chroma planes are
    // interleaved into a recycled block.
    if (!interlaced && (sourceFormat == AV_PIX_FMT_YUV420P || sourceFormat == AV_PIX_FMT_YUVJ420P)) {
        const int chromaWidth = (width + 1) / 2;
        const int chromaHeight = (height + 1) / 2;
        const std::size_t chromaStride = alignedRowBytes(std::size_t(chromaWidth) * 2);
        // Only the byte count has to match. Frame sizes that need equally large blocks can share
        // the pool, since the stride travels with each plane.
        if (!chromaPool_ || chromaPool_->blockBytes() != chromaStride * std::size_t(chromaHeight))
            chromaPool_
                = PlaneBlockPool::make(chromaStride * std::size_t(chromaHeight), maximumPooledBuffers);
        auto owner = std::make_shared<WrappedFrame>();
        owner->frame = av_frame_clone(frame);
        owner->chroma = chromaPool_->take();
        if (!owner->frame || !owner->chroma || frame->linesize[0] <= 0)
            return std::unexpected(MediaError::decodeFailed);
        // U comes before V, the order NV12 expects. The result goes into the pooled block, so the
        // decoder's own chroma planes are only read.
        libyuv::MergeUVPlane(frame->data[1], frame->linesize[1], frame->data[2], frame->linesize[2],
            owner->chroma.get(), int(chromaStride), chromaWidth, chromaHeight);
        const std::array<PixelBuffer::Plane, 2> planes {
            PixelBuffer::Plane {
                owner->frame->data[0], std::size_t(owner->frame->linesize[0]), width, height, 1},
            PixelBuffer::Plane {owner->chroma.get(), chromaStride, chromaWidth, chromaHeight, 2},
        };
        auto wrapped = PixelBuffer::wrap(format, width, height, planes, owner);
        if (!wrapped)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        (*wrapped)->setYCbCrMatrix(matrix);
        return SharedPixelBuffer(std::move(*wrapped));
    }

    // Reached by interlaced frames of any format and by progressive ones that neither branch above
    // accepts, such as planar 10-bit.
    auto made = pooledBuffer(format, width, height);
    if (!made)
        return std::unexpected(made.error());
    std::shared_ptr<PixelBuffer> buffer = std::move(*made);
    PixelBuffer::Plane luma = buffer->mutablePlane(0);
    PixelBuffer::Plane chroma = buffer->mutablePlane(1);

    // Zero means success, as libyuv returns it; the scaler's row count is mapped to the same
    // convention below.
    int converted = -1;
    if (sourceFormat == AV_PIX_FMT_YUV420P10LE) {
        // libyuv counts these strides in 16-bit samples and FFmpeg in bytes, hence the halving: a
        // row of 3840 bytes is 1920 samples. P010 keeps its ten bits at the top, so a sample of
        // 940 becomes 60160.
        converted = libyuv::I010ToP010(reinterpret_cast<const std::uint16_t*>(frame->data[0]),
            frame->linesize[0] / 2, reinterpret_cast<const std::uint16_t*>(frame->data[1]),
            frame->linesize[1] / 2, reinterpret_cast<const std::uint16_t*>(frame->data[2]),
            frame->linesize[2] / 2, reinterpret_cast<std::uint16_t*>(luma.data), int(luma.bytesPerRow / 2),
            reinterpret_cast<std::uint16_t*>(chroma.data), int(chroma.bytesPerRow / 2), width, height);
    } else {
        // Everything else (4:2:2, 4:4:4, RGB, palettes) goes through the scaler once per frame.
        const AVPixelFormat target = deep ? AV_PIX_FMT_P010LE : AV_PIX_FMT_NV12;
        // Returns the same context while the parameters match; otherwise it frees the old one, so
        // scaler_ must take the result in every case.
        scaler_ = sws_getCachedContext(scaler_, width, height, sourceFormat, width, height, target,
            SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler_)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        // The source's own range and matrix on both sides: the picture keeps its levels and its tag.
        const int* coefficients = sws_getCoefficients(swscaleColorspace(matrix));
        // Set for each frame because range and matrix are not among the parameters the cached
        // context is matched by. The last three arguments are neutral brightness, contrast and
        // saturation, with 1 << 16 standing for 1.0.
        sws_setColorspaceDetails(
            scaler_, coefficients, full ? 1 : 0, coefficients, full ? 1 : 0, 0, 1 << 16, 1 << 16);
        std::uint8_t* destination[4] = {luma.data, chroma.data, nullptr, nullptr};
        const int strides[4] = {int(luma.bytesPerRow), int(chroma.bytesPerRow), 0, 0};
        // sws_scale returns the number of rows written, so anything but the full height counts as
        // a failure.
        converted
            = sws_scale(scaler_, frame->data, frame->linesize, 0, height, destination, strides) == height
            ? 0
            : -1;
    }
    if (converted != 0)
        return std::unexpected(MediaError::unsupportedPixelFormat);
    // Runs after the conversion check, on planes that are already NV12 or P010, so the blend need
    // not know the source format.
    if (interlaced)
        blendFields(*buffer);
    buffer->setYCbCrMatrix(matrix);
    return SharedPixelBuffer(std::move(buffer));
}

} // namespace tessaroy::platform
