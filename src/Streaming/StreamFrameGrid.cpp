#include "Streaming/StreamFrameGrid.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::streaming {

StreamFrameGrid::StreamFrameGrid(double framesPerSecond)
    : stepNanoseconds_(1e9 / (std::isfinite(framesPerSecond) ? std::max(framesPerSecond, 1.0) : 1.0))
{
}

std::optional<std::int64_t> StreamFrameGrid::take(std::int64_t nanoseconds)
{
    if (!origin_) {
        origin_ = nanoseconds;
        return nanoseconds;
    }
    // The early allowance keeps ticks that land on a point, but for the rounding of their stamps,
    // from falling just short of it.
    const double sinceOrigin = static_cast<double>(nanoseconds - *origin_) + stepNanoseconds_ / 4.0;
    const auto point = static_cast<std::int64_t>(std::floor(sinceOrigin / stepNanoseconds_));
    if (point <= lastPoint_)
        return std::nullopt;
    lastPoint_ = point;
    return *origin_ + std::llround(static_cast<double>(point) * stepNanoseconds_);
}

} // namespace tessaroy::streaming
