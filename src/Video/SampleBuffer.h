// A timed picture for the recorder and the streamer: a shared read-only pixel buffer with its
// presentation time, duration and decode time (invalid when the picture has none of its own).
// Plain value type; any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Time/MediaTime.h"

namespace tessaroy::video {

struct SampleBuffer {
    platform::SharedPixelBuffer imageBuffer;
    platform::MediaTime presentationTimeStamp;
    platform::MediaTime duration;
    platform::MediaTime decodeTimeStamp;
};

} // namespace tessaroy::video
