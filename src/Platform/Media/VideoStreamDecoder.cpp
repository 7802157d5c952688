#include "Platform/Media/VideoStreamDecoder.h"

#include "Platform/Media/MediaContainer.h"

#include <libyuv/convert.h>
#include <libyuv/convert_from.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <array>

namespace tessaroy::platform {

namespace {

// Damage in a few packets is normal at cut points; this many failures in a row ends the source.
constexpr int maximumConsecutiveErrors = 32;
// Enough for a playback queue, the frames in flight and those on screen; past this the decoder skips.
constexpr int maximumPooledBuffers = 24;

YCbCrMatrix matrixFor(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
        return YCbCrMatrix::bt601;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return YCbCrMatrix::bt2020;
    case AVCOL_SPC_BT709:
        return YCbCrMatrix::bt709;
    default:
        return YCbCrMatrix::unspecified;
    }
}

bool isFullRange(const AVFrame* frame)
{
    const auto format = AVPixelFormat(frame->format);
    return frame->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P
        || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
}

bool isDeep(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && descriptor->comp[0].depth > 8;
}

struct FrameOwner {
    AVFrame* frame;
    ~FrameOwner() { av_frame_free(&frame); }
};

} // namespace

std::expected<std::unique_ptr<VideoStreamDecoder>, MediaError> VideoStreamDecoder::make(
    const AVStream* stream, int threadCount)
{
    if (!stream)
        return std::unexpected(MediaError::noVideoTrack);
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return std::unexpected(MediaError::decoderUnavailable);
    std::unique_ptr<VideoStreamDecoder> decoder(new VideoStreamDecoder);
    decoder->stream_ = stream;
    decoder->codec_ = avcodec_alloc_context3(codec);
    decoder->frame_ = av_frame_alloc();
    if (!decoder->codec_ || !decoder->frame_)
        return std::unexpected(MediaError::decoderUnavailable);
    if (avcodec_parameters_to_context(decoder->codec_, stream->codecpar) < 0)
        return std::unexpected(MediaError::decoderUnavailable);
    decoder->codec_->pkt_timebase = stream->time_base;
    decoder->codec_->thread_count = threadCount;
    decoder->codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(decoder->codec_, codec, nullptr) < 0)
        return std::unexpected(MediaError::decoderUnavailable);
    return decoder;
}

VideoStreamDecoder::~VideoStreamDecoder()
{
    sws_freeContext(scaler_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
}

int VideoStreamDecoder::width() const
{
    return codec_->width;
}

int VideoStreamDecoder::height() const
{
    return codec_->height;
}

std::expected<void, MediaError> VideoStreamDecoder::send(const AVPacket* packet)
{
    const int result = avcodec_send_packet(codec_, packet);
    if (result >= 0 || result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
        consecutiveErrors_ = 0;
        return {};
    }
    if (++consecutiveErrors_ >= maximumConsecutiveErrors)
        return std::unexpected(MediaError::decodeFailed);
    return {};
}

std::expected<std::optional<DecodedPicture>, MediaError> VideoStreamDecoder::receive()
{
    for (;;) {
        const int result = avcodec_receive_frame(codec_, frame_);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return std::optional<DecodedPicture> {};
        if (result < 0) {
            if (++consecutiveErrors_ >= maximumConsecutiveErrors)
                return std::unexpected(MediaError::decodeFailed);
            continue;
        }
        consecutiveErrors_ = 0;
        std::int64_t timestamp = frame_->best_effort_timestamp;
        if (timestamp == AV_NOPTS_VALUE)
            timestamp = frame_->pts;
        const std::int64_t nanoseconds
            = timestamp == AV_NOPTS_VALUE ? 0 : MediaContainer::toNanoseconds(timestamp, stream_);
        auto buffer = makePixelBuffer(frame_);
        av_frame_unref(frame_);
        if (!buffer) {
            if (buffer.error() == MediaError::unsupportedPixelFormat)
                return std::unexpected(buffer.error());
            continue; // every pooled buffer is still held: skip this picture
        }
        return std::optional<DecodedPicture> {DecodedPicture {std::move(*buffer), nanoseconds}};
    }
}

void VideoStreamDecoder::flush()
{
    avcodec_flush_buffers(codec_);
    consecutiveErrors_ = 0;
}

std::expected<std::shared_ptr<PixelBuffer>, MediaError> VideoStreamDecoder::pooledBuffer(
    PixelBufferFormat format, int width, int height)
{
    if (!pool_ || pool_->format() != format || pool_->width() != width || pool_->height() != height) {
        auto pool = PixelBufferPool::make(format, width, height, maximumPooledBuffers);
        if (!pool)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        pool_ = std::move(*pool);
    }
    auto buffer = pool_->makePixelBuffer();
    if (!buffer)
        return std::unexpected(MediaError::decodeFailed);
    return std::move(*buffer);
}

std::expected<SharedPixelBuffer, MediaError> VideoStreamDecoder::makePixelBuffer(const AVFrame* frame)
{
    const int width = frame->width;
    const int height = frame->height;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return std::unexpected(MediaError::unsupportedPixelFormat);
    const auto sourceFormat = AVPixelFormat(frame->format);
    const bool full = isFullRange(frame);
    const bool deep = isDeep(sourceFormat);
    const PixelBufferFormat format = deep
        ? (full ? PixelBufferFormat::p010FullRange : PixelBufferFormat::p010VideoRange)
        : (full ? PixelBufferFormat::nv12FullRange : PixelBufferFormat::nv12VideoRange);
    const YCbCrMatrix matrix = matrixFor(frame->colorspace);

    // Decoders that already give bi-planar frames are wrapped without a copy.
    if (sourceFormat == AV_PIX_FMT_NV12 || sourceFormat == AV_PIX_FMT_P010LE) {
        auto owner = std::make_shared<FrameOwner>(FrameOwner {av_frame_clone(frame)});
        if (!owner->frame)
            return std::unexpected(MediaError::decodeFailed);
        const int bytes = deep ? 2 : 1;
        const std::array<PixelBuffer::Plane, 2> planes {
            PixelBuffer::Plane {owner->frame->data[0], std::size_t(owner->frame->linesize[0]), width, height,
                bytes},
            PixelBuffer::Plane {owner->frame->data[1], std::size_t(owner->frame->linesize[1]), (width + 1) / 2,
                (height + 1) / 2, bytes * 2},
        };
        if (owner->frame->linesize[0] <= 0 || owner->frame->linesize[1] <= 0)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        auto wrapped = PixelBuffer::wrap(format, width, height, planes, owner);
        if (!wrapped)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        (*wrapped)->setYCbCrMatrix(matrix);
        return SharedPixelBuffer(std::move(*wrapped));
    }

    auto made = pooledBuffer(format, width, height);
    if (!made)
        return std::unexpected(made.error());
    std::shared_ptr<PixelBuffer> buffer = std::move(*made);
    PixelBuffer::Plane luma = buffer->mutablePlane(0);
    PixelBuffer::Plane chroma = buffer->mutablePlane(1);

    int converted = -1;
    if (sourceFormat == AV_PIX_FMT_YUV420P || sourceFormat == AV_PIX_FMT_YUVJ420P) {
        converted = libyuv::I420ToNV12(frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
            frame->data[2], frame->linesize[2], luma.data, int(luma.bytesPerRow), chroma.data,
            int(chroma.bytesPerRow), width, height);
    } else if (sourceFormat == AV_PIX_FMT_YUV420P10LE) {
        converted = libyuv::I010ToP010(reinterpret_cast<const std::uint16_t*>(frame->data[0]),
            frame->linesize[0] / 2, reinterpret_cast<const std::uint16_t*>(frame->data[1]),
            frame->linesize[1] / 2, reinterpret_cast<const std::uint16_t*>(frame->data[2]),
            frame->linesize[2] / 2, reinterpret_cast<std::uint16_t*>(luma.data), int(luma.bytesPerRow / 2),
            reinterpret_cast<std::uint16_t*>(chroma.data), int(chroma.bytesPerRow / 2), width, height);
    } else {
        // Everything else (4:2:2, 4:4:4, RGB, palettes) goes through the scaler once per frame.
        const AVPixelFormat target = deep ? AV_PIX_FMT_P010LE : AV_PIX_FMT_NV12;
        scaler_ = sws_getCachedContext(
            scaler_, width, height, sourceFormat, width, height, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler_)
            return std::unexpected(MediaError::unsupportedPixelFormat);
        std::uint8_t* destination[4] = {luma.data, chroma.data, nullptr, nullptr};
        const int strides[4] = {int(luma.bytesPerRow), int(chroma.bytesPerRow), 0, 0};
        converted = sws_scale(scaler_, frame->data, frame->linesize, 0, height, destination, strides) == height
            ? 0
            : -1;
    }
    if (converted != 0)
        return std::unexpected(MediaError::unsupportedPixelFormat);
    buffer->setYCbCrMatrix(matrix);
    return SharedPixelBuffer(std::move(buffer));
}

} // namespace tessaroy::platform
