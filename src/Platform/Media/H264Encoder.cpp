#include "Platform/Media/H264Encoder.h"

#include "Platform/Media/CodecPackets.h"
#include "Platform/Media/PixelRateThreads.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
}

namespace tessaroy::platform {

namespace {

// Fine enough for any frame rate; mov, mp4 and flv rescale it to their own.
constexpr AVRational encoderTimeBase {1, 90000};

// x264 takes the profile by name; the stream parameters carry it as a number.
int profileNumber(const std::string& name)
{
    if (name == "baseline")
        return FF_PROFILE_H264_BASELINE;
    if (name == "main")
        return FF_PROFILE_H264_MAIN;
    if (name == "high")
        return FF_PROFILE_H264_HIGH;
    return FF_PROFILE_UNKNOWN;
}

} // namespace

int H264EncoderOptions::threadShare(int encodersSideBySide, int cores)
{
    return std::max(2, cores / (2 * std::max(1, encodersSideBySide)));
}

int H264EncoderOptions::frameThreadsFor(double pixelsPerSecond, int encodersSideBySide, int cores)
{
    return std::clamp(threadsForPixelRate(pixelsPerSecond, 1), 2, threadShare(encodersSideBySide, cores));
}

std::expected<std::unique_ptr<H264Encoder>, EncoderError> H264Encoder::make(const H264EncoderOptions& options)
{
    if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2
        || !std::isfinite(options.framesPerSecond) || options.framesPerSecond <= 0 || options.bitrate <= 0
        || options.threads <= 0)
        return std::unexpected(EncoderError::openFailed);
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return std::unexpected(EncoderError::encoderUnavailable);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return std::unexpected(EncoderError::openFailed);
    context->width = options.width;
    context->height = options.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = encoderTimeBase;
    context->framerate = av_d2q(options.framesPerSecond, 100000);
    context->bit_rate = options.bitrate;
    context->rc_max_rate = options.maxBitrate;
    context->rc_buffer_size = int(std::min<std::int64_t>(options.bufferSize, INT32_MAX));
    context->gop_size = std::max(1, options.keyframeIntervalFrames);
    context->keyint_min = std::max(1, options.keyframeIntervalFrames);
    context->max_b_frames = std::max(0, options.maxBFrames);
    context->profile = profileNumber(options.profile);
    context->thread_count = options.threads;
    context->colorspace = AVCOL_SPC_SMPTE170M;
    context->color_primaries = AVCOL_PRI_SMPTE170M;
    context->color_trc = AVCOL_TRC_SMPTE170M;
    context->color_range = AVCOL_RANGE_MPEG;
    if (options.globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* settings = nullptr;
    av_dict_set(&settings, "preset", options.preset.c_str(), 0);
    if (!options.tune.empty())
        av_dict_set(&settings, "tune", options.tune.c_str(), 0);
    av_dict_set(&settings, "profile", options.profile.c_str(), 0);
    // Keyframes exactly on the interval, so fragments and stream segments come out regular. The
    // lookahead thread hands its decisions straight on: the same stream, without a queue of pictures
    // (a few megabytes each at 1080p) between it and the encoding threads.
    av_dict_set(&settings, "x264-params", "scenecut=0:sync-lookahead=0", 0);
    const int opened = avcodec_open2(context, codec, &settings);
    av_dict_free(&settings);
    AVFrame* frame = opened < 0 ? nullptr : av_frame_alloc();
    if (frame) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = options.width;
        frame->height = options.height;
    }
    if (!frame || av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        avcodec_free_context(&context);
        return std::unexpected(EncoderError::openFailed);
    }
    return std::unique_ptr<H264Encoder>(new H264Encoder(options, context, frame));
}

H264Encoder::H264Encoder(const H264EncoderOptions& options, AVCodecContext* context, AVFrame* frame)
    : options_(options)
    , context_(context)
    , frame_(frame)
    , converter_(options.width, options.height)
    , frameDuration_(av_rescale_q(1, av_inv_q(context->framerate), context->time_base))
{
}

H264Encoder::~H264Encoder()
{
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

AVRational H264Encoder::timeBase() const
{
    return context_->time_base;
}

std::expected<void, EncoderError> H264Encoder::encode(
    const Texture& picture, std::int64_t nanosecondsFromStart, EncodedPackets& out)
{
    const auto pts = laterPts(nanosecondsFromStart);
    if (!pts)
        return std::unexpected(pts.error());
    hasPicture_ = false;
    // The encoder may still hold the previous picture's buffer.
    if (av_frame_make_writable(frame_) < 0 || !converter_.convert(picture, *frame_))
        return std::unexpected(EncoderError::unusableInput);
    hasPicture_ = true;
    return sendAt(*pts, out);
}

std::expected<void, EncoderError> H264Encoder::repeat(std::int64_t nanosecondsFromStart, EncodedPackets& out)
{
    if (!hasPicture_)
        return std::unexpected(EncoderError::unusableInput);
    const auto pts = laterPts(nanosecondsFromStart);
    if (!pts)
        return std::unexpected(pts.error());
    return sendAt(*pts, out);
}

std::expected<std::int64_t, EncoderError> H264Encoder::laterPts(std::int64_t nanosecondsFromStart) const
{
    const std::int64_t pts = av_rescale_q(nanosecondsFromStart, nanosecondTimeBase, context_->time_base);
    if (sentAny_ && pts <= lastPts_)
        return std::unexpected(EncoderError::timeNotIncreasing);
    return pts;
}

// Sending only references the frame's buffers, so the picture stays in them for a repeat.
std::expected<void, EncoderError> H264Encoder::sendAt(std::int64_t pts, EncodedPackets& out)
{
    frame_->pts = pts;
    lastPts_ = pts;
    sentAny_ = true;
    return collect(frame_, out);
}

std::expected<void, EncoderError> H264Encoder::finish(EncodedPackets& out)
{
    return collect(nullptr, out);
}

std::expected<void, EncoderError> H264Encoder::collect(const AVFrame* frame, EncodedPackets& out)
{
    const std::size_t first = out.size();
    auto collected = sendAndReceivePackets(*context_, frame, out);
    for (std::size_t index = first; index < out.size(); ++index) {
        if (out[index]->duration <= 0)
            out[index]->duration = frameDuration_;
    }
    return collected;
}

} // namespace tessaroy::platform
