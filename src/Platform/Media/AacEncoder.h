// Encodes interleaved float sound to AAC (FFmpeg's own encoder) in frames of the codec's size (1024
// samples), converted to the encoder's rate and layout by libswresample and gathered in an
// AVAudioFifo. Sound is placed by its time: a block that starts later than the sound so far leaves
// silence in between, one that overlaps it loses the overlap, and sound before the stream's start
// is cut off, so the track stays in step with the pictures on the same clock. Small jitter of the
// stamps (under `placementTolerance`) is ignored. Times go in as nanoseconds from the stream's start
// and come out in `timeBase()` (one sample); the first packet is at 0, the encoder's priming delay
// (`initial_padding`, 1024 samples) in front of the sound. One per stream; one thread at a time.
#pragma once

#include "Platform/Media/EncodedPacket.h"
#include "Platform/Media/EncoderError.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <span>

extern "C" {
#include <libavutil/rational.h>
struct AVAudioFifo;
struct AVCodecContext;
struct AVFrame;
struct SwrContext;
}

namespace tessaroy::platform {

struct AacEncoderOptions {
    int sampleRate = 48000;
    int channels = 2; // 1 or 2
    std::int64_t bitrate = 192'000;
    bool globalHeader = true;
};

class AacEncoder {
public:
    static constexpr std::int64_t placementToleranceNanoseconds = 40'000'000;

    static std::expected<std::unique_ptr<AacEncoder>, EncoderError> make(const AacEncoderOptions& options);
    ~AacEncoder();
    AacEncoder(const AacEncoder&) = delete;
    AacEncoder& operator=(const AacEncoder&) = delete;

    // `interleaved` holds whole frames of `channels` samples at `sampleRate`; its first frame is at
    // `nanosecondsFromStart`. Appends the packets that are ready to `out`.
    std::expected<void, EncoderError> encode(std::span<const float> interleaved, double sampleRate,
        int channels, std::int64_t nanosecondsFromStart, EncodedPackets& out);
    // Silence from where the track stands to `nanosecondsFromStart`, when at least a codec frame is
    // missing: a shorter gap is left to sound still on its way.
    std::expected<void, EncoderError> encodeSilenceUntil(
        std::int64_t nanosecondsFromStart, EncodedPackets& out);
    // The sound still gathered (the last frame padded with silence) and the packets still held.
    std::expected<void, EncoderError> finish(EncodedPackets& out);

    const AVCodecContext& codecContext() const { return *context_; }
    AVRational timeBase() const;
    // Samples at the encoder's rate placed so far, silence included.
    std::int64_t placedSamples() const { return placedSamples_; }

private:
    AacEncoder(AVCodecContext* context, AVAudioFifo* fifo, AVFrame* frame);
    bool prepareResampler(int inputRate, int inputChannels);
    std::expected<void, EncoderError> place(std::int64_t firstSample, int count, EncodedPackets& out);
    std::expected<void, EncoderError> drainFifo(bool includingPartial, EncodedPackets& out);

    AVCodecContext* context_;
    AVAudioFifo* fifo_;
    AVFrame* frame_;
    AVFrame* converted_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int resamplerRate_ = 0;
    int resamplerChannels_ = 0;
    std::int64_t placedSamples_ = 0; // the sample the next sound belongs at
    std::int64_t encodedSamples_ = 0; // the pts of the next encoder frame
};

} // namespace tessaroy::platform
