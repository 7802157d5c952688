// How the bytes of an audio buffer are laid out: sample encoding, interleaved or one plane per
// channel, channel count and rate. A plain value; any thread.
#pragma once

#include "Audio/AudioSampleFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tessaroy::audio {

struct AudioStreamDescription {
    AudioSampleFormat sampleFormat = AudioSampleFormat::float32;
    bool interleaved = true;
    int channelCount = 2;
    double sampleRate = 48000.0;

    int bytesPerFrame() const { return channelCount * bytesPerSample(sampleFormat); }

    // At least one channel, and a finite positive rate that a 32-bit timescale can carry.
    bool isValid() const
    {
        return channelCount >= 1 && std::isfinite(sampleRate) && sampleRate >= 1.0
            && sampleRate <= double(std::numeric_limits<std::int32_t>::max());
    }

    friend bool operator==(const AudioStreamDescription&, const AudioStreamDescription&) = default;
};

} // namespace tessaroy::audio
