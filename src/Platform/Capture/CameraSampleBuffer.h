// One camera frame as consumers receive it: the decoded BGRA picture (shared, read-only), its
// capture time and the host time at which it arrived. Cheap to copy; any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Time/MediaTime.h"

#include <cstdint>

namespace tessaroy::platform {

struct CameraSampleBuffer {
    // Empty for a sample that carries no picture.
    SharedPixelBuffer pixelBuffer;
    MediaTime presentationTime;
    int64_t hostTimeNanoseconds = 0;
    uint64_t sequence = 0;
};

} // namespace tessaroy::platform
