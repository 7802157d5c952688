// Value-returning min, max and clamp for the pixel row loops: the references of std::min, std::max and
// std::clamp keep GCC from turning those loops into vector code. Free functions; any thread.
#pragma once

namespace tessaroy::effects {

inline float minf(float a, float b)
{
    return a < b ? a : b;
}

inline float maxf(float a, float b)
{
    return a > b ? a : b;
}

inline float clamped(float v, float low, float high)
{
    return minf(maxf(v, low), high);
}

} // namespace tessaroy::effects
