#include "Platform/Media/StreamCodec.h"

#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/PixelRateThreads.h"

#include <algorithm>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tessaroy::platform {

namespace {

// Damage in a few packets is normal at cut points; this many failures in a row ends the stream.
constexpr int maximumConsecutiveErrors = 32;
constexpr int maximumPicturesBeforeKeyFrame = 300;

// One decoding thread per 1080p30's worth of pixels a second, with half a thread to spare for bursts of
// hard pictures. Each frame thread holds pictures of its own in flight: a thread per core gave an HD clip
// on a large machine dozens of threads and tens of megabytes that decode nothing faster than the rate
// needs, and a second thread for a 720p30 clip, which one thread decodes with room to spare, held a
// picture and a decoder's tables more for each clip.
int videoThreadsFor(const AVStream* stream)
{
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    const double framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    const double pixelsPerSecond
        = double(stream->codecpar->width) * stream->codecpar->height * std::min(framesPerSecond, 240.0);
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    return std::clamp(threadsForPixelRate(pixelsPerSecond, 0.5), 1, cores);
}

} // namespace

std::expected<std::unique_ptr<StreamCodec>, MediaError> StreamCodec::open(
    const AVStream* stream, int threadCount)
{
    if (!stream)
        return std::unexpected(MediaError::decoderUnavailable);
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return std::unexpected(MediaError::decoderUnavailable);
    std::unique_ptr<StreamCodec> codec(new StreamCodec);
    codec->stream_ = stream;
    codec->codec_ = avcodec_alloc_context3(decoder);
    codec->frame_ = av_frame_alloc();
    if (!codec->codec_ || !codec->frame_
        || avcodec_parameters_to_context(codec->codec_, stream->codecpar) < 0)
        return std::unexpected(MediaError::decoderUnavailable);
    codec->codec_->pkt_timebase = stream->time_base;
    codec->codec_->thread_count = threadCount == 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
        ? videoThreadsFor(stream)
        : threadCount;
    codec->codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(codec->codec_, decoder, nullptr) < 0)
        return std::unexpected(MediaError::decoderUnavailable);
    return codec;
}

StreamCodec::~StreamCodec()
{
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
}

std::expected<bool, MediaError> StreamCodec::submit(const AVPacket* packet)
{
    const int result = avcodec_send_packet(codec_, packet);
    if (result == AVERROR(EAGAIN))
        return false;
    if (result >= 0 || result == AVERROR_EOF) {
        consecutiveErrors_ = 0;
        return true;
    }
    if (onRejected)
        onRejected(result);
    if (++consecutiveErrors_ >= maximumConsecutiveErrors)
        return std::unexpected(MediaError::decodeFailed);
    return true;
}

std::expected<void, MediaError> StreamCodec::submitWaiting()
{
    while (!waiting_.empty()) {
        const auto taken = submit(waiting_.front().get());
        if (!taken)
            return std::unexpected(taken.error());
        if (!*taken)
            return {};
        waiting_.pop_front();
    }
    return {};
}

std::expected<void, MediaError> StreamCodec::send(const AVPacket* packet)
{
    if (waiting_.empty()) {
        const auto taken = submit(packet);
        if (!taken)
            return std::unexpected(taken.error());
        if (*taken)
            return {};
    }
    PacketPointer kept;
    if (packet) {
        kept = makePacket();
        if (av_packet_ref(kept.get(), packet) < 0)
            return std::unexpected(MediaError::decodeFailed);
    }
    waiting_.push_back(std::move(kept));
    return {};
}

std::expected<bool, MediaError> StreamCodec::receive()
{
    av_frame_unref(frame_);
    for (;;) {
        const int result = avcodec_receive_frame(codec_, frame_);
        if (result == AVERROR(EAGAIN) && !waiting_.empty()) {
            if (auto submitted = submitWaiting(); !submitted)
                return std::unexpected(submitted.error());
            continue;
        }
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return false;
        if (result >= 0) {
            consecutiveErrors_ = 0;
            // Pictures decoded without their references are garbage (grey blocks); later ones heal.
            if ((frame_->flags & AV_FRAME_FLAG_CORRUPT) || frame_->decode_error_flags
                || beforeFirstKeyFrame()) {
                stampFrame();
                av_frame_unref(frame_);
                continue;
            }
            stampFrame();
            return true;
        }
        if (onRejected)
            onRejected(result);
        if (++consecutiveErrors_ >= maximumConsecutiveErrors)
            return std::unexpected(MediaError::decodeFailed);
    }
}

bool StreamCodec::beforeFirstKeyFrame()
{
    if (keyFrameSeen_ || codec_->codec_type != AVMEDIA_TYPE_VIDEO)
        return false;
    // A stream cut into (a capture, a damaged file) starts with pictures whose references are missing,
    // which some decoders fill in grey without saying so. A stream that never marks a key frame is
    // shown after a while all the same.
    keyFrameSeen_ = frame_->key_frame || frame_->pict_type == AV_PICTURE_TYPE_I
        || ++picturesBeforeKeyFrame_ > maximumPicturesBeforeKeyFrame;
    return !keyFrameSeen_;
}

void StreamCodec::stampFrame()
{
    std::int64_t timestamp = frame_->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        timestamp = frame_->pts;
    presentationNanoseconds_ = timestamp == AV_NOPTS_VALUE
        ? nextPresentationNanoseconds_
        : MediaContainer::toNanoseconds(timestamp, stream_);
    std::int64_t duration
        = frame_->pkt_duration > 0 ? MediaContainer::toNanoseconds(frame_->pkt_duration, stream_) : 0;
    if (duration <= 0 && codec_->framerate.num > 0 && codec_->framerate.den > 0)
        duration = av_rescale(1'000'000'000, codec_->framerate.den, codec_->framerate.num);
    if (duration <= 0 && stream_->codecpar->sample_rate > 0 && frame_->nb_samples > 0)
        duration = av_rescale(frame_->nb_samples, 1'000'000'000, stream_->codecpar->sample_rate);
    nextPresentationNanoseconds_ = presentationNanoseconds_ + std::max<std::int64_t>(duration, 1);
}

void StreamCodec::flush()
{
    avcodec_flush_buffers(codec_);
    waiting_.clear();
    keyFrameSeen_ = false;
    picturesBeforeKeyFrame_ = 0;
    consecutiveErrors_ = 0;
}

} // namespace tessaroy::platform
