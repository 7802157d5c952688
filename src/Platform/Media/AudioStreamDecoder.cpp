#include "Platform/Media/AudioStreamDecoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace tessaroy::platform {

std::expected<std::unique_ptr<AudioStreamDecoder>, MediaError> AudioStreamDecoder::make(
    const AVStream* stream)
{
    auto codec = StreamCodec::open(stream, 1);
    if (!codec)
        return std::unexpected(codec.error());
    std::unique_ptr<AudioStreamDecoder> decoder(new AudioStreamDecoder);
    decoder->codec_ = std::move(*codec);
    return decoder;
}

AudioStreamDecoder::~AudioStreamDecoder()
{
    swr_free(&resampler_);
}

std::expected<void, MediaError> AudioStreamDecoder::send(const AVPacket* packet)
{
    return codec_->send(packet);
}

std::expected<std::optional<DecodedAudio>, MediaError> AudioStreamDecoder::receive()
{
    for (;;) {
        const auto received = codec_->receive();
        if (!received)
            return std::unexpected(received.error());
        if (!*received)
            return std::optional<DecodedAudio> {};
        const AVFrame* frame = codec_->frame();
        if (frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0 || frame->nb_samples <= 0)
            continue;
        if (!resampler_) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, sampleRate,
                    const_cast<AVChannelLayout*>(&frame->ch_layout), AVSampleFormat(frame->format),
                    frame->sample_rate, 0, nullptr)
                    < 0
                || swr_init(resampler_) < 0) {
                swr_free(&resampler_);
                return std::unexpected(MediaError::decoderUnavailable);
            }
        }
        DecodedAudio audio;
        audio.presentationNanoseconds = codec_->presentationNanoseconds();
        const int capacity = swr_get_out_samples(resampler_, frame->nb_samples);
        if (capacity <= 0)
            continue;
        audio.samples.resize(std::size_t(capacity) * channelCount);
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(audio.samples.data());
        const int converted = swr_convert(resampler_, &out, capacity,
            const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted < 0) {
            swr_free(&resampler_);
            return std::unexpected(MediaError::decodeFailed);
        }
        audio.samples.resize(std::size_t(converted) * channelCount);
        if (converted == 0)
            continue;
        return std::optional<DecodedAudio> {std::move(audio)};
    }
}

void AudioStreamDecoder::flush()
{
    codec_->flush();
    if (resampler_)
        swr_init(resampler_);
}

} // namespace tessaroy::platform
