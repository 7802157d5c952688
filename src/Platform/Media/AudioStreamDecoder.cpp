/*
 * Turns the packets of one stream into timed blocks of stereo float sound through FFmpeg's pair of
 * send and receive calls. An empty optional from receive means that the codec wants more input or
 * has ended, so a caller receives until then before it sends again. The resampler is built from
 * the first usable frame and kept for later ones. Both directions share one count of consecutive
 * errors.
 */
#include "Platform/Media/AudioStreamDecoder.h"

#include "Platform/Media/MediaContainer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace tessaroy::platform {

namespace {

// The 32nd failure in a row is reported; the 31 before it are swallowed.
constexpr int maximumConsecutiveErrors = 32;

} // namespace

std::expected<std::unique_ptr<AudioStreamDecoder>, MediaError> AudioStreamDecoder::make(const AVStream* stream)
{
    if (!stream)
        return std::unexpected(MediaError::decoderUnavailable);
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return std::unexpected(MediaError::decoderUnavailable);
    // From here an early return cleans up through the destructor, whose FFmpeg free functions
    // accept null members.
    std::unique_ptr<AudioStreamDecoder> decoder(new AudioStreamDecoder);
    // Borrowed: receive uses the stream for its timestamps, so it must outlive the decoder.
    decoder->stream_ = stream;
    decoder->codec_ = avcodec_alloc_context3(codec);
    decoder->frame_ = av_frame_alloc();
    if (!decoder->codec_ || !decoder->frame_
        || avcodec_parameters_to_context(decoder->codec_, stream->codecpar) < 0)
        return std::unexpected(MediaError::decoderUnavailable);
    // The decoder needs the packets' time base to shift timestamps when it trims priming samples.
    decoder->codec_->pkt_timebase = stream->time_base;
    if (avcodec_open2(decoder->codec_, codec, nullptr) < 0)
        return std::unexpected(MediaError::decoderUnavailable);
    return decoder;
}

AudioStreamDecoder::~AudioStreamDecoder()
{
    swr_free(&resampler_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
}

std::expected<void, MediaError> AudioStreamDecoder::send(const AVPacket* packet)
{
    // A null packet starts draining: receive then hands out the frames the codec still holds.
    const int result = avcodec_send_packet(codec_, packet);
    if (result >= 0 || result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
        consecutiveErrors_ = 0;
        return {};
    }
    if (++consecutiveErrors_ >= maximumConsecutiveErrors)
        return std::unexpected(MediaError::decodeFailed);
    return {};
}

std::expected<std::optional<DecodedAudio>, MediaError> AudioStreamDecoder::receive()
{
    for (;;) {
        const int result = avcodec_receive_frame(codec_, frame_);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return std::optional<DecodedAudio> {};
        if (result < 0) {
            if (++consecutiveErrors_ >= maximumConsecutiveErrors)
                return std::unexpected(MediaError::decodeFailed);
            continue;
        }
        consecutiveErrors_ = 0;
        if (frame_->sample_rate <= 0 || frame_->ch_layout.nb_channels <= 0 || frame_->nb_samples <= 0) {
            av_frame_unref(frame_);
            continue;
        }
        if (!resampler_) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, sampleRate, &frame_->ch_layout,
                    AVSampleFormat(frame_->format), frame_->sample_rate, 0, nullptr)
                    < 0
                || swr_init(resampler_) < 0) {
                // Null again after this, so a later frame sets the resampler up anew.
                swr_free(&resampler_);
                av_frame_unref(frame_);
                return std::unexpected(MediaError::decoderUnavailable);
            }
        }
        std::int64_t timestamp = frame_->best_effort_timestamp;
        if (timestamp == AV_NOPTS_VALUE)
            timestamp = frame_->pts;
        DecodedAudio audio;
        audio.presentationNanoseconds
            = timestamp == AV_NOPTS_VALUE ? 0 : MediaContainer::toNanoseconds(timestamp, stream_);
        // An upper bound that counts samples still buffered in the resampler. 1024 samples at 44.1
        // kHz make about 1115 at 48 kHz, so the vector is sized for the bound first and cut to the
        // real count after the conversion.
        const int capacity = swr_get_out_samples(resampler_, frame_->nb_samples);
        if (capacity <= 0) {
            av_frame_unref(frame_);
            continue;
        }
        audio.samples.resize(std::size_t(capacity) * channelCount);
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(audio.samples.data());
        const int converted = swr_convert(
            resampler_, &out, capacity, const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples);
        av_frame_unref(frame_);
        if (converted < 0) {
            swr_free(&resampler_);
            return std::unexpected(MediaError::decodeFailed);
        }
        audio.samples.resize(std::size_t(converted) * channelCount);
        // The resampler may keep a short input for its filter delay; the loop then goes on to the
        // next frame.
        if (converted == 0)
            continue;
        return std::optional<DecodedAudio> {std::move(audio)};
    }
}

void AudioStreamDecoder::flush()
{
    avcodec_flush_buffers(codec_);
    // Initialising again keeps the settings but discards buffered samples, so sound from before
    // the flush does not run into what follows.
    if (resampler_)
        swr_init(resampler_);
    consecutiveErrors_ = 0;
}

} // namespace tessaroy::platform
