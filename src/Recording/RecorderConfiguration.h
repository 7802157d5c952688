// What a recording asks of its picture and sound, and how the program was fed when it began. Plain
// values; any thread.
#pragma once

#include "Production/RecordingContainer.h"
#include "Production/RecordingSink.h"

#include <cstdint>
#include <string_view>

namespace tessaroy::recording {

using production::RecordingContainer;
using production::RecordingSourceMode;

struct VideoConfig {
    // Carried and logged; the file takes its size from the first picture.
    std::int64_t width = 1920;
    std::int64_t height = 1080;
    double fps = 30.0;
    std::int64_t bitrate = 16'000'000;
    bool allowFrameReordering = false;

    static VideoConfig defaults(std::int64_t width = 1920, std::int64_t height = 1080, double fps = 30.0)
    {
        return {width, height, fps, 16'000'000, false};
    }
};

struct AudioConfig {
    double sampleRate = 48000.0;
    std::int64_t channels = 2;
    std::int64_t bitrate = 192'000;

    static AudioConfig defaults() { return {}; }
};

struct FinalizeSnapshot {
    bool isFinalizing = false;
    double fraction = 0.0; // 0 to 1
    std::int64_t remainingVideo = 0;
    std::int64_t remainingAudio = 0;
    std::int64_t totalWrittenVideo = 0;
    std::int64_t totalWrittenAudio = 0;
};

constexpr std::string_view fileExtension(RecordingContainer container)
{
    return container == RecordingContainer::mp4 ? "mp4" : "mov";
}

} // namespace tessaroy::recording
