#include "Platform/Media/StreamCodec.h"

#include "Platform/Media/MediaContainer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tessaroy::platform {

namespace {

// Damage in a few packets is normal at cut points; this many failures in a row ends the stream.
constexpr int maximumConsecutiveErrors = 32;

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
    codec->codec_->thread_count = threadCount;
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

std::expected<void, MediaError> StreamCodec::send(const AVPacket* packet)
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

std::expected<bool, MediaError> StreamCodec::receive()
{
    av_frame_unref(frame_);
    for (;;) {
        const int result = avcodec_receive_frame(codec_, frame_);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return false;
        if (result >= 0) {
            consecutiveErrors_ = 0;
            return true;
        }
        if (++consecutiveErrors_ >= maximumConsecutiveErrors)
            return std::unexpected(MediaError::decodeFailed);
    }
}

std::int64_t StreamCodec::presentationNanoseconds() const
{
    std::int64_t timestamp = frame_->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        timestamp = frame_->pts;
    return timestamp == AV_NOPTS_VALUE ? 0 : MediaContainer::toNanoseconds(timestamp, stream_);
}

void StreamCodec::flush()
{
    avcodec_flush_buffers(codec_);
    consecutiveErrors_ = 0;
}

} // namespace tessaroy::platform
