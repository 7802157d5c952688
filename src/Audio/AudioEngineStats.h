// A snapshot of the audio engine's counters, as left by the processing loop that ended last.
// A plain value; any thread.
#pragma once

namespace tessaroy::audio {

struct AudioEngineStats {
    int buffersProcessed = 0;
    double averageProcessingTime = 0.0; // seconds, over the recent blocks
    int droppedBuffers = 0;
    double currentLatency = 0.0; // seconds
    int activeSources = 0;

    friend bool operator==(const AudioEngineStats&, const AudioEngineStats&) = default;
};

} // namespace tessaroy::audio
