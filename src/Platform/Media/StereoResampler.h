// Converts one continuous stream of interleaved float stereo to a fixed output rate, keeping the
// filter's state from one buffer to the next (libswresample), so no frame is lost or repeated at the
// seams between buffers, and gives the time of each output's first frame, the filter's delay taken
// off. Rates less than 1 Hz from the output rate pass through unchanged. One per stream, owned by its
// reader and used by one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

extern "C" {
struct SwrContext;
}

namespace tessaroy::platform {

class StereoResampler {
public:
    struct Output {
        std::vector<float> samples; // interleaved left, right, at the output rate
        std::int64_t firstFrameNanoseconds = 0;
    };

    explicit StereoResampler(int outputSampleRate);
    ~StereoResampler();
    StereoResampler(const StereoResampler&) = delete;
    StereoResampler& operator=(const StereoResampler&) = delete;

    // `firstFrameNanoseconds` is the time of the input's first frame. A new input rate starts the
    // filter afresh (what it still held of the old rate is dropped). None when the rate is not a
    // finite positive number libswresample takes.
    std::optional<Output> convert(
        std::span<const float> stereo, double inputSampleRate, std::int64_t firstFrameNanoseconds);

private:
    bool prepare(int inputSampleRate);

    const int outputSampleRate_;
    int inputSampleRate_ = 0;
    SwrContext* context_ = nullptr;
};

} // namespace tessaroy::platform
