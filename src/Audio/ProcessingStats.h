// The frame processor's counters, as left by the frame stream that ended last. A plain value; any
// thread.
#pragma once

namespace tessaroy::audio {

struct ProcessingStats {
    int framesProcessed = 0;
    double averageProcessingTime = 0.0; // seconds, over the recent frames of every stream
    int droppedFrames = 0;
    int queueDepth = 0; // open streams
    int overtakenFrames = 0; // frames of that stream replaced by newer ones before they were processed

    friend bool operator==(const ProcessingStats&, const ProcessingStats&) = default;
};

} // namespace tessaroy::audio
