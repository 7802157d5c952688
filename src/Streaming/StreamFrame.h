// One video frame handed to the streaming engine: the picture and its presentation time and
// duration, which the stream carries as they are. A plain value whose picture is shared between
// copies; any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Time/MediaTime.h"

namespace tessaroy::streaming {

struct StreamFrame {
    platform::SharedPixelBuffer pixelBuffer;
    platform::MediaTime timestamp;
    platform::MediaTime duration;
};

} // namespace tessaroy::streaming
