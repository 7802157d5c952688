// The recorder's statistics as the window shows them while recording, refreshed every second. Plain value.
#pragma once

#include <cstdint>

namespace tessaroy::recording {

struct RecordingDiagnostics {
    std::uint64_t droppedVideo = 0;
    std::uint64_t droppedAudio = 0;
    double avgLatencyMs = 0.0;
    double bitrateBps = 0.0;
};

} // namespace tessaroy::recording
