// Root-mean-square and peak of some samples, linear (full scale 1.0). A plain value; any thread.
#pragma once

namespace tessaroy::audio {

struct AudioLevels {
    float rms = 0.0f;
    float peak = 0.0f;

    friend bool operator==(const AudioLevels&, const AudioLevels&) = default;
};

} // namespace tessaroy::audio
