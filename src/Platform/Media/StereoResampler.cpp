/*
 * Feeds buffers through one libswresample context, built on first need and kept while the rounded
 * input rate stays the same. A failed setup or conversion, or a pass-through, frees the context
 * and zeroes the remembered rate, so the next resampled buffer starts with an empty filter.
 */
#include "Platform/Media/StereoResampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace tessaroy::platform {

StereoResampler::StereoResampler(int outputSampleRate)
    : outputSampleRate_(outputSampleRate)
{
}

StereoResampler::~StereoResampler()
{
    swr_free(&context_);
}

bool StereoResampler::prepare(int inputSampleRate)
{
    if (context_ && inputSampleRate == inputSampleRate_)
        return true;
    swr_free(&context_);
    inputSampleRate_ = 0;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&context_, &stereo, AV_SAMPLE_FMT_FLT, outputSampleRate_, &stereo,
            AV_SAMPLE_FMT_FLT, inputSampleRate, 0, nullptr)
            < 0
        || swr_init(context_) < 0) {
        // A context that was allocated but not initialised must not stay, since `prepare` takes
        // one with a matching rate as ready.
        swr_free(&context_);
        return false;
    }
    inputSampleRate_ = inputSampleRate;
    return true;
}

std::optional<StereoResampler::Output> StereoResampler::convert(
    std::span<const float> stereo, double inputSampleRate, std::int64_t firstFrameNanoseconds)
{
    // The upper bound keeps the rounded rate within an int.
    if (!std::isfinite(inputSampleRate) || inputSampleRate < 1
        || inputSampleRate > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    if (std::fabs(inputSampleRate - double(outputSampleRate_)) < 1.0) {
        swr_free(&context_);
        inputSampleRate_ = 0;
        return Output {{stereo.begin(), stereo.end()}, firstFrameNanoseconds};
    }
    if (!prepare(int(std::lround(inputSampleRate))))
        return std::nullopt;
    // Two floats make a frame, so 960 floats are 480. The delay is read before `swr_convert`,
    // which changes what the filter holds; with 2 ms held, input at 100 ms gives output from 98
    // ms.
    const int inputFrames = int(stereo.size() / 2);
    // What the filter still holds is played before this input, so the output starts that much earlier.
    const std::int64_t delayNanoseconds = swr_get_delay(context_, 1'000'000'000);
    // An upper bound that counts held frames too; the buffer is cut to the frames really written
    // afterwards.
    const int capacity = swr_get_out_samples(context_, inputFrames);
    Output output {
        std::vector<float>(std::size_t(std::max(capacity, 0)) * 2), firstFrameNanoseconds - delayNanoseconds};
    auto* out = reinterpret_cast<std::uint8_t*>(output.samples.data());
    const auto* in = reinterpret_cast<const std::uint8_t*>(stereo.data());
    const int converted = swr_convert(context_, &out, capacity, &in, inputFrames);
    if (converted < 0) {
        swr_free(&context_);
        inputSampleRate_ = 0;
        return std::nullopt;
    }
    output.samples.resize(std::size_t(converted) * 2);
    return output;
}

} // namespace tessaroy::platform
