/*
 * Tries three forms in turn: 1001 over a multiple of 1000 for television rates, one over a whole
 * rate, then a fraction reduced from thousandths.
 */
#include "Devices/FrameDuration.h"

#include <cmath>
#include <numeric>

namespace tessaroy::devices {

std::optional<platform::MediaTime> FrameDuration::forRate(double framesPerSecond)
{
    if (!std::isfinite(framesPerSecond) || framesPerSecond < 1 || framesPerSecond >= 2147483648.0)
        return std::nullopt;
    // The television rates run 1000/1001 slower than their whole-number names.
    const double whole = std::round(framesPerSecond * 1.001);
    // 29.97 gives whole = 30, and 30000/1001 is within 0.005 of it, so 1001/30000. The second test
    // keeps whole rates out: 5 lies only 0.004995 from 5000/1001.
    if (whole * 1000 <= INT32_MAX && std::abs(framesPerSecond - whole * 1000 / 1001) < 0.005
        && std::abs(framesPerSecond - std::round(framesPerSecond)) > 0.005)
        return platform::MediaTime(1001, int32_t(whole * 1000));
    if (std::abs(framesPerSecond - std::round(framesPerSecond)) < 1e-9)
        return platform::MediaTime(1, int32_t(std::round(framesPerSecond)));
    // Other fractional rates to a thousandth of a frame per second.
    const auto millirate = int64_t(std::llround(framesPerSecond * 1000));
    if (millirate > INT32_MAX)
        return platform::MediaTime(1, int32_t(std::round(framesPerSecond)));
    // 12.5 gives millirate 12500 and divisor 500, so 2/25 s.
    const int64_t divisor = std::gcd(int64_t(1000), millirate);
    return platform::MediaTime(1000 / divisor, int32_t(millirate / divisor));
}

} // namespace tessaroy::devices
