/*
 * Interleaved float sound is resampled to the encoder's rate and channels, placed by its timestamp
 * on one continuous line of samples, queued in a FIFO and encoded frame by frame. encode()
 * converts, place() fills gaps with silence or drops overlap, and drainFifo() hands frames to the
 * codec. placedSamples_ counts what has entered the FIFO and encodedSamples_ what has left it,
 * both per channel at the output rate. finish() sends the last partial frame and flushes the
 * codec, so it must follow the last encode().
 */
#include "Platform/Media/AacEncoder.h"

#include "Platform/Media/CodecPackets.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace tessaroy::platform {

std::expected<std::unique_ptr<AacEncoder>, EncoderError> AacEncoder::make(const AacEncoderOptions& options)
{
    if (options.sampleRate <= 0 || options.channels < 1 || options.channels > 2 || options.bitrate <= 0)
        return std::unexpected(EncoderError::openFailed);
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec)
        return std::unexpected(EncoderError::encoderUnavailable);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return std::unexpected(EncoderError::openFailed);
    // Planar float is what this encoder takes; the resampler's output and the FIFO use it too, so
    // samples are converted only once.
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = options.sampleRate;
    av_channel_layout_default(&context->ch_layout, options.channels);
    context->bit_rate = options.bitrate;
    // One tick is one sample, so sample counts serve directly as timestamps.
    context->time_base = AVRational {1, options.sampleRate};
    if (options.globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    // frame_size is known only once the codec is open, so the FIFO and the frame are allocated
    // after it.
    if (avcodec_open2(context, codec, nullptr) >= 0) {
        fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, options.channels, context->frame_size * 4);
        frame = av_frame_alloc();
    }
    if (frame) {
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = options.sampleRate;
        frame->nb_samples = context->frame_size;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    }
    // Both pointers are still null when avcodec_open2 failed, so this one branch cleans up after
    // that failure too.
    if (!fifo || !frame || av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        if (fifo)
            av_audio_fifo_free(fifo);
        avcodec_free_context(&context);
        return std::unexpected(EncoderError::openFailed);
    }
    return std::unique_ptr<AacEncoder>(new AacEncoder(context, fifo, frame));
}

AacEncoder::AacEncoder(AVCodecContext* context, AVAudioFifo* fifo, AVFrame* frame)
    : context_(context)
    , fifo_(fifo)
    , frame_(frame)
{
}

AacEncoder::~AacEncoder()
{
    swr_free(&resampler_);
    av_frame_free(&converted_);
    av_frame_free(&frame_);
    av_audio_fifo_free(fifo_);
    avcodec_free_context(&context_);
}

AVRational AacEncoder::timeBase() const
{
    return context_->time_base;
}

bool AacEncoder::prepareResampler(int inputRate, int inputChannels)
{
    // The resampler is kept while the input format stays the same, because it holds samples and
    // filter history between calls. A new format starts a fresh one.
    if (resampler_ && inputRate == resamplerRate_ && inputChannels == resamplerChannels_)
        return true;
    swr_free(&resampler_);
    resamplerRate_ = 0;
    AVChannelLayout inputLayout;
    av_channel_layout_default(&inputLayout, inputChannels);
    const bool ready = swr_alloc_set_opts2(&resampler_, &context_->ch_layout, AV_SAMPLE_FMT_FLTP,
                           context_->sample_rate, &inputLayout, AV_SAMPLE_FMT_FLT, inputRate, 0, nullptr)
            >= 0
        && swr_init(resampler_) >= 0;
    av_channel_layout_uninit(&inputLayout);
    if (!ready) {
        swr_free(&resampler_);
        return false;
    }
    resamplerRate_ = inputRate;
    resamplerChannels_ = inputChannels;
    return true;
}

std::expected<void, EncoderError> AacEncoder::encodeSilenceUntil(
    std::int64_t nanosecondsFromStart, EncodedPackets& out)
{
    const int rate = context_->sample_rate;
    const int channels = context_->ch_layout.nb_channels;
    // At 48000 Hz with 47000 samples placed, a target of one second leaves 1000 missing. That is
    // less than a frame of 1024, so nothing is added until a later call.
    const std::int64_t missing = av_rescale(nanosecondsFromStart, rate, 1'000'000'000) - placedSamples_;
    if (missing < context_->frame_size)
        return {};
    const std::vector<float> silence(std::size_t(missing) * std::size_t(channels), 0.0f);
    // Stamped with the time of the first free sample, so the silence follows directly on what is
    // already placed.
    return encode(silence, rate, channels, av_rescale(placedSamples_, 1'000'000'000, rate), out);
}

std::expected<void, EncoderError> AacEncoder::encode(std::span<const float> interleaved, double sampleRate,
    int channels, std::int64_t nanosecondsFromStart, EncodedPackets& out)
{
    // The order matters: the rate is known to be finite and in range before it is rounded, and the
    // resampler is touched only for input that passed the other checks. A size that is no multiple
    // of the channel count is refused.
    if (channels < 1 || channels > 8 || interleaved.size() % std::size_t(channels) || !std::isfinite(sampleRate)
        || sampleRate < 1 || sampleRate > 1e6 || !prepareResampler(int(std::lround(sampleRate)), channels))
        return std::unexpected(EncoderError::unusableInput);
    const int inputFrames = int(interleaved.size() / std::size_t(channels));
    if (inputFrames == 0)
        return {};
    // Where the resampler's output begins: what it still holds from before comes out first.
    const std::int64_t delay = swr_get_delay(resampler_, context_->sample_rate);
    // At 48000 Hz a block stamped 10 ms belongs at sample 480; with 16 samples still held in the
    // resampler, the output starts at 464.
    const std::int64_t firstSample
        = av_rescale(nanosecondsFromStart, context_->sample_rate, 1'000'000'000) - delay;
    av_frame_free(&converted_);
    converted_ = av_frame_alloc();
    if (!converted_)
        return std::unexpected(EncoderError::encodeFailed);
    converted_->format = AV_SAMPLE_FMT_FLTP;
    converted_->sample_rate = context_->sample_rate;
    // An upper bound for the buffer only; the number really produced is what swr_convert returns,
    // and only that many are placed.
    converted_->nb_samples = swr_get_out_samples(resampler_, inputFrames);
    av_channel_layout_copy(&converted_->ch_layout, &context_->ch_layout);
    if (converted_->nb_samples <= 0 || av_frame_get_buffer(converted_, 0) < 0)
        return std::unexpected(EncoderError::encodeFailed);
    const auto* input = reinterpret_cast<const std::uint8_t*>(interleaved.data());
    const int count = swr_convert(resampler_, converted_->data, converted_->nb_samples, &input, inputFrames);
    if (count < 0)
        return std::unexpected(EncoderError::unusableInput);
    return place(firstSample, count, out);
}

std::expected<void, EncoderError> AacEncoder::place(std::int64_t firstSample, int count, EncodedPackets& out)
{
    // Smaller differences are ignored and the block is simply appended, so jitter in the
    // timestamps does not cut up the sound. With 4800 samples placed and a difference beyond the
    // tolerance, a block at 5300 gets 500 samples of silence before it, and one at 4300 loses its
    // first 500.
    const std::int64_t tolerance = av_rescale(placementToleranceNanoseconds, context_->sample_rate, 1'000'000'000);
    const std::int64_t gap = firstSample - placedSamples_;
    std::int64_t skip = 0;
    if (gap > tolerance) {
        std::vector<float> silence(std::size_t(context_->frame_size), 0.0f);
        // Every channel can point to the same zeros, since the FIFO only reads from them.
        std::vector<void*> planes(std::size_t(context_->ch_layout.nb_channels), silence.data());
        // Draining after each chunk keeps the FIFO small however long the gap is. With frames of
        // 1024, a gap of 2500 is written as 1024, 1024 and 452.
        for (std::int64_t left = gap; left > 0;) {
            const int chunk = int(std::min<std::int64_t>(left, context_->frame_size));
            if (av_audio_fifo_write(fifo_, planes.data(), chunk) < chunk)
                return std::unexpected(EncoderError::encodeFailed);
            placedSamples_ += chunk;
            left -= chunk;
            if (auto drained = drainFifo(false, out); !drained)
                return drained;
        }
    } else if (gap < -tolerance) {
        skip = -gap;
    }
    // Sound from before the start never enters the stream.
    skip = std::min<std::int64_t>(std::max(skip, -firstSample), count);
    // A block of 1000 samples starting at -300, with nothing placed yet, loses 300 and keeps 700.
    // One that lies wholly before the start or in sound already placed keeps none.
    const int kept = count - int(skip);
    if (kept > 0) {
        std::vector<void*> planes;
        // The planes are byte pointers, so the samples to skip are turned into bytes.
        for (int channel = 0; channel < context_->ch_layout.nb_channels; ++channel)
            planes.push_back(converted_->data[channel] + skip * std::int64_t(sizeof(float)));
        if (av_audio_fifo_write(fifo_, planes.data(), kept) < kept)
            return std::unexpected(EncoderError::encodeFailed);
        placedSamples_ += kept;
    }
    return drainFifo(false, out);
}

std::expected<void, EncoderError> AacEncoder::drainFifo(bool includingPartial, EncodedPackets& out)
{
    while (av_audio_fifo_size(fifo_) >= context_->frame_size
        || (includingPartial && av_audio_fifo_size(fifo_) > 0)) {
        // The codec may still hold a reference to the buffer of the previous frame; this then
        // gives the frame a new one instead of overwriting samples in use.
        if (av_frame_make_writable(frame_) < 0)
            return std::unexpected(EncoderError::encodeFailed);
        // Below frame_size only when finish() asks for the partial rest.
        const int count = std::min(av_audio_fifo_size(fifo_), context_->frame_size);
        frame_->nb_samples = count;
        if (av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), count) < count)
            return std::unexpected(EncoderError::encodeFailed);
        // The packets then begin at 0 rather than before it by the encoder's priming delay: no
        // muxer has to shift the other streams to make room for negative times.
        frame_->pts = encodedSamples_ + context_->initial_padding;
        encodedSamples_ += count;
        if (auto sent = sendAndReceivePackets(*context_, frame_, out); !sent)
            return sent;
    }
    return {};
}

std::expected<void, EncoderError> AacEncoder::finish(EncodedPackets& out)
{
    if (auto drained = drainFifo(true, out); !drained)
        return drained;
    // A null frame tells the codec that the input has ended, so it gives out the packets it was
    // holding back. It takes no more frames afterwards.
    return sendAndReceivePackets(*context_, nullptr, out);
}

} // namespace tessaroy::platform
