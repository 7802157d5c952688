// The threads a video codec needs for a stream of pictures: one per 1080p30's worth of pixels a second,
// with `spareThreads` for bursts of hard pictures. A rate a hair over a whole one (30 from a tick of
// 33 333 333 ns) needs no thread more. Pure.
#pragma once

#include <algorithm>
#include <cmath>

namespace tessaroy::platform {

inline int threadsForPixelRate(double pixelsPerSecond, double spareThreads)
{
    constexpr double pixelsPerSecondOfOneThread = 1920.0 * 1080.0 * 30.0;
    constexpr double roundingSlack = 1e-3;
    const double threads
        = std::ceil(std::max(0.0, pixelsPerSecond) / pixelsPerSecondOfOneThread + spareThreads - roundingSlack);
    return int(std::min(threads, 1024.0));
}

} // namespace tessaroy::platform
