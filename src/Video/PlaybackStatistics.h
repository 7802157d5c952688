// Counters of one media playback, for the performance readout and the logs. Plain value type.
#pragma once

#include <cstdint>

namespace tessaroy::video {

struct PlaybackStatistics {
    std::uint64_t frameIndex = 0; // command buffers made (frames and refreshes)
    std::uint64_t presentedFrames = 0;
    std::uint64_t sharedFrames = 0; // taken from another playback of the same source
    std::uint64_t gatedTicks = 0; // ticks the frame-rate gate let through
    int consecutiveMisses = 0;
    int droppedDueToBackpressure = 0;
    int ringSize = 0;
    int inFlight = 0; // command buffers not completed yet
};

} // namespace tessaroy::video
