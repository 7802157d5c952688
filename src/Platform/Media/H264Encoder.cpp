/*
 * Turns textures into H.264 packets through libavcodec. make opens the codec and builds the frames
 * and converter first, so a constructed encoder is ready for pictures. encode checks the time,
 * converts the picture, has take put it into sent_ and submits it with sendAt; repeat submits what
 * sent_ still holds, and finish submits a null frame to drain the codec. These paths meet in
 * collect, which appends the packets. lastPts_, sentAny_ and hasPicture_ carry over between calls,
 * so pictures must arrive in time order and finish comes last.
 */
#include "Platform/Media/H264Encoder.h"

#include "Platform/Log/Logger.h"
#include "Platform/Media/CodecPackets.h"
#include "Platform/Media/PixelRateThreads.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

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

const Logger& encoderLog()
{
    static const Logger logger("com.tessaroy", "H264Encoder");
    return logger;
}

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
    // An unlisted name is not refused here; make still hands the name itself to libx264 as the
    // "profile" option.
    return FF_PROFILE_UNKNOWN;
}

} // namespace

int H264EncoderOptions::threadShare(int encodersSideBySide, int cores)
{
    // Two encoders on 16 cores get 16 / (2 * 2) = 4 threads each. The inner max avoids a division
    // by zero, and the outer one also covers hardware_concurrency() returning 0 when the core
    // count is unknown.
    return std::max(2, cores / (2 * std::max(1, encodersSideBySide)));
}

int H264EncoderOptions::frameThreadsFor(double pixelsPerSecond, int encodersSideBySide, int cores)
{
    // std::clamp needs its lower bound not above its upper one; threadShare returns at least 2, so
    // that holds on small machines too.
    return std::clamp(threadsForPixelRate(pixelsPerSecond, 1), 2, threadShare(encodersSideBySide, cores));
}

std::expected<std::unique_ptr<H264Encoder>, EncoderError> H264Encoder::make(const H264EncoderOptions& options)
{
    // Odd sizes are refused because 4:2:0 chroma planes have half the width and height. The
    // isfinite test is needed since NaN would pass the `<= 0` comparison.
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
    // Finds a fraction with terms up to 100000, so 29.97003 becomes 30000/1001 instead of a
    // rounded decimal. frameDuration_ is later derived from it.
    context->framerate = av_d2q(options.framesPerSecond, 100000);
    context->bit_rate = options.bitrate;
    context->rc_max_rate = options.maxBitrate;
    // The codec field is an int, so a larger 64-bit size is capped instead of wrapping to a wrong
    // or negative value.
    context->rc_buffer_size = int(std::min<std::int64_t>(options.bufferSize, INT32_MAX));
    context->gop_size = std::max(1, options.keyframeIntervalFrames);
    context->keyint_min = std::max(1, options.keyframeIntervalFrames);
    context->max_b_frames = std::max(0, options.maxBFrames);
    context->profile = profileNumber(options.profile);
    context->thread_count = options.threads;
    // These four fields only label the stream and convert nothing. The matrix and range used by
    // BgraToI420Converter must agree with them, or players show shifted colours.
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
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed whether or
    // not opening succeeded.
    av_dict_free(&settings);
    // Each step runs only if the one before it worked, so a failure anywhere leaves converter null
    // and the single cleanup branch below handles it.
    AVFrame* fitted = opened < 0 ? nullptr : av_frame_alloc();
    AVFrame* sent = fitted ? av_frame_alloc() : nullptr;
    std::unique_ptr<BgraToI420Converter> converter;
    if (sent) {
        fitted->format = AV_PIX_FMT_YUV420P;
        fitted->width = options.width;
        fitted->height = options.height;
        if (auto made = BgraToI420Converter::make(options.width, options.height); made)
            converter = std::move(*made);
    }
    // `sent` gets no buffer of its own because it only ever refers to another frame's. The free
    // calls accept pointers that are still null.
    if (!converter || av_frame_get_buffer(fitted, 0) < 0) {
        av_frame_free(&sent);
        av_frame_free(&fitted);
        avcodec_free_context(&context);
        return std::unexpected(EncoderError::openFailed);
    }
    return std::unique_ptr<H264Encoder>(
        new H264Encoder(options, context, fitted, sent, std::move(converter)));
}

// Takes over the context and both frames, which the destructor frees. At 30 frames a second
// frameDuration_ is 90000 / 30 = 3000 ticks.
H264Encoder::H264Encoder(const H264EncoderOptions& options, AVCodecContext* context, AVFrame* fitted,
    AVFrame* sent, std::unique_ptr<BgraToI420Converter> converter)
    : options_(options)
    , context_(context)
    , fitted_(fitted)
    , sent_(sent)
    , converter_(std::move(converter))
    , frameDuration_(av_rescale_q(1, av_inv_q(context->framerate), context->time_base))
{
}

H264Encoder::~H264Encoder()
{
    av_frame_free(&sent_);
    av_frame_free(&fitted_);
    avcodec_free_context(&context_);
}

AVRational H264Encoder::timeBase() const
{
    return context_->time_base;
}

std::expected<void, EncoderError> H264Encoder::encode(
    const Texture& picture, std::int64_t nanosecondsFromStart, EncodedPackets& out, std::stop_token cancel)
{
    // Checked before anything is touched: a picture that comes too late costs no conversion and
    // leaves the previous one available to repeat.
    const auto pts = laterPts(nanosecondsFromStart);
    if (!pts)
        return std::unexpected(pts.error());
    // Cleared until the new picture is whole, so after a failed conversion or fit repeat refuses
    // instead of sending a partial picture.
    hasPicture_ = false;
    const auto converted
        = converter_->convert(picture, MediaTime(nanosecondsFromStart, nanosecondTimeBase.den),
            BgraToI420Converter::defaultDuration, std::move(cancel));
    if (!converted) {
        encoderLog().error("🎬 Video conversion/append error: {}", logPublic(converted.error().description()));
        return std::unexpected(EncoderError::unusableInput);
    }
    if (!take(*converted->frame))
        return std::unexpected(EncoderError::unusableInput);
    hasPicture_ = true;
    return sendAt(*pts, out);
}

bool H264Encoder::take(const AVFrame& converted)
{
    // av_frame_ref needs an empty target, or the old references leak. Letting go here also means
    // sent_ itself no longer shares fitted_'s buffers, which would force a copy below.
    av_frame_unref(sent_);
    if (converted.width == options_.width && converted.height == options_.height)
        return av_frame_ref(sent_, &converted) == 0;
    // The encoder may still hold the previous fitted picture.
    if (av_frame_make_writable(fitted_) < 0)
        return false;
    // Read only after av_frame_make_writable, which may have moved the frame to new buffers. It
    // copies the old pixels across, so black painted earlier is still there.
    std::uint8_t* const* planes = fitted_->data;
    const int* strides = fitted_->linesize;
    // The remembered size starts at 0 by 0, so the first fitted picture paints the background. A
    // change of size repaints it, as the new rectangle may not cover the old one.
    if (fittedFromWidth_ != converted.width || fittedFromHeight_ != converted.height) {
        // Video-range black around the fitted picture; only the picture's rectangle is redrawn later.
        libyuv::I420Rect(planes[0], strides[0], planes[1], strides[1], planes[2], strides[2], 0, 0,
            options_.width, options_.height, 16, 128, 128);
        fittedFromWidth_ = converted.width;
        fittedFromHeight_ = converted.height;
    }
    const double scale
        = std::min(double(options_.width) / converted.width, double(options_.height) / converted.height);
    // A 1290x1080 picture in 1920x1080 has scale min(1.49, 1) = 1 and stays 1290 wide; left is 630
    // / 2 = 315, made even as 314. The lower bound of 1 keeps a very thin picture from rounding to
    // nothing.
    const int fittedWidth = std::clamp(int(converted.width * scale + 0.5), 1, options_.width);
    const int fittedHeight = std::clamp(int(converted.height * scale + 0.5), 1, options_.height);
    // Even offsets keep the chroma samples on the luma pairs they belong to.
    const int left = (options_.width - fittedWidth) / 2 & ~1;
    const int top = (options_.height - fittedHeight) / 2 & ~1;
    const auto at
        = [&](int plane, int x, int y) { return planes[plane] + std::ptrdiff_t(y) * strides[plane] + x; };
    // The chroma planes start at half the luma offsets, 157 for a left of 314.
    if (libyuv::I420Scale(converted.data[0], converted.linesize[0], converted.data[1], converted.linesize[1],
            converted.data[2], converted.linesize[2], converted.width, converted.height, at(0, left, top),
            strides[0], at(1, left / 2, top / 2), strides[1], at(2, left / 2, top / 2), strides[2],
            fittedWidth, fittedHeight, libyuv::kFilterBilinear)
        != 0)
        return false;
    return av_frame_ref(sent_, fitted_) == 0;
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
    // Rounds to the nearest tick of about 11 microseconds, so 0 and 5000 ns both give 0 and the
    // second is refused. The first picture may have any time.
    const std::int64_t pts = av_rescale_q(nanosecondsFromStart, nanosecondTimeBase, context_->time_base);
    if (sentAny_ && pts <= lastPts_)
        return std::unexpected(EncoderError::timeNotIncreasing);
    return pts;
}

// Sending only references the frame's buffers, so the picture stays in them for a repeat.
std::expected<void, EncoderError> H264Encoder::sendAt(std::int64_t pts, EncodedPackets& out)
{
    // The time is recorded before sending, so it counts as used even if the codec then reports an
    // error.
    sent_->pts = pts;
    lastPts_ = pts;
    sentAny_ = true;
    return collect(sent_, out);
}

std::expected<void, EncoderError> H264Encoder::finish(EncodedPackets& out)
{
    return collect(nullptr, out);
}

std::expected<void, EncoderError> H264Encoder::collect(const AVFrame* frame, EncodedPackets& out)
{
    // `out` may already hold packets from earlier calls; only those appended from here on are
    // given a duration.
    const std::size_t first = out.size();
    auto collected = sendAndReceivePackets(*context_, frame, out);
    // Runs even when collecting failed, so packets received before the error have a length too.
    for (std::size_t index = first; index < out.size(); ++index) {
        if (out[index]->duration <= 0)
            out[index]->duration = frameDuration_;
    }
    return collected;
}

} // namespace tessaroy::platform
