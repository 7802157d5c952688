// One capture format of a camera as the platform reports it: pixel-format code, size and the
// frame intervals it offers. A plain value; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace tessaroy::platform {

struct CameraFormatDescription {
    // Seconds per frame as a fraction, exactly as the driver states it (1001/30000 for 29.97 fps).
    struct FrameInterval {
        uint32_t numerator = 1;
        uint32_t denominator = 30;
        double framesPerSecond() const { return numerator == 0 ? 0.0 : double(denominator) / numerator; }
        bool operator==(const FrameInterval&) const = default;
    };
    struct FrameRateRange {
        double minFrameRate = 0;
        double maxFrameRate = 0;
        bool operator==(const FrameRateRange&) const = default;
    };

    uint32_t pixelFormatCode = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<FrameRateRange> frameRateRanges;
    // The discrete intervals of the format, fastest first where the driver lists them so; empty
    // for formats with a continuous range.
    std::vector<FrameInterval> frameIntervals;

    bool operator==(const CameraFormatDescription&) const = default;
};

} // namespace tessaroy::platform
