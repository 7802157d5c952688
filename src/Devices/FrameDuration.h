// The exact frame duration of a frame rate: 30 gives 1/30 s, 29.97 gives 1001/30000 s rather than
// a duration rounded to whole frames per second. Stateless.
#pragma once

#include "Platform/Time/MediaTime.h"

#include <optional>

namespace tessaroy::devices {

class FrameDuration {
public:
    // None for a rate that is not a finite number of at least 1 and below 2^31.
    static std::optional<platform::MediaTime> forRate(double framesPerSecond);
};

} // namespace tessaroy::devices
