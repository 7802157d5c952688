// Decodes one audio stream and resamples it to the player's output format: 48 kHz, two channels,
// interleaved 32-bit float. Owned and used by one thread.
#pragma once

#include "Platform/Media/MediaError.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

extern "C" {
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
}

namespace tessaroy::platform {

struct DecodedAudio {
    std::vector<float> samples; // interleaved left, right
    std::int64_t presentationNanoseconds = 0;
    int frameCount() const { return int(samples.size() / 2); }
};

class AudioStreamDecoder {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channelCount = 2;

    static std::expected<std::unique_ptr<AudioStreamDecoder>, MediaError> make(const AVStream* stream);
    ~AudioStreamDecoder();
    AudioStreamDecoder(const AudioStreamDecoder&) = delete;
    AudioStreamDecoder& operator=(const AudioStreamDecoder&) = delete;

    // Damaged packets are skipped; an error only once damage persists.
    std::expected<void, MediaError> send(const AVPacket* packet);
    std::expected<std::optional<DecodedAudio>, MediaError> receive();
    void flush();

private:
    AudioStreamDecoder() = default;

    const AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int consecutiveErrors_ = 0;
};

} // namespace tessaroy::platform
