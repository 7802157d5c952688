// Small synthetic buffers for the audio tests.
#pragma once

#include "Audio/AudioSampleBuffer.h"

#include <functional>
#include <vector>

namespace tessaroy::audio::test {

// The gain of each side of a centred constant-power pan: -3 dB.
inline constexpr float minus3dB = 0.70710677f;

// Interleaved float samples, value(frame, channel) each.
inline std::vector<float> samplesOf(int frames, int channels, const std::function<float(int, int)>& value)
{
    std::vector<float> samples;
    samples.reserve(std::size_t(frames * channels));
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(value(frame, channel));
    }
    return samples;
}

inline AudioSampleBuffer floatBuffer(int frames, int channels, double rate,
    const std::function<float(int, int)>& value, platform::MediaTime presentationTime = {0, 48000})
{
    return *AudioSampleBuffer::fromInterleavedFloats(
        samplesOf(frames, channels, value), rate, channels, presentationTime);
}

} // namespace tessaroy::audio::test
