// The running figures of the current publish, refreshed ten times a second while it is live; the
// zero value at the engine's creation and after every stop. A plain value; any thread.
#pragma once

#include <cstdint>

namespace tessaroy::streaming {

struct StreamStatistics {
    double duration = 0.0; // seconds since the start began
    std::int64_t totalFrames = 0;
    // Video frames the sender dropped to keep up (whole groups of pictures).
    std::int64_t droppedFrames = 0;
    std::int64_t totalAudioBuffers = 0;
    std::int64_t droppedAudioBuffers = 0;
    double averageFrameRate = 0.0; // frames per second
    double averageBitrate = 0.0; // bits per second
    double peakBitrate = 0.0; // bits per second
    // Reconnection attempts made, the failed ones too.
    int reconnectionCount = 0;
    double qualityScore = 0.0; // 0 to 1
};

} // namespace tessaroy::streaming
