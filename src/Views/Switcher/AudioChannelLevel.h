// The reading of one audio channel on a meter: RMS and held peak as linear amplitudes (1 is full
// scale) and whether it clips. A plain value; any thread.
#pragma once

namespace tessaroy::views {

struct AudioChannelLevel {
    float rms = 0;
    float peak = 0;
    bool isClipping = false;

    static constexpr AudioChannelLevel silent() { return {}; }
    bool operator==(const AudioChannelLevel&) const = default;
};

} // namespace tessaroy::views
