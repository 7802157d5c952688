// Helpers for the pixel row loops: value-returning min, max and clamp (the references of std::min, std::max
// and std::clamp keep GCC from turning those loops into vector code) and a walk over a row with each
// pixel's neighbours. Free functions; any thread.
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

// Calls `pixel(left, x, right)` for every x of a row `width` wide, the neighbours' indices repeating the
// outermost pixel at the ends; the middle is a plain loop, so that it vectorises.
template<class Pixel>
inline void forEachWithNeighbours(int width, Pixel&& pixel)
{
    if (width <= 0)
        return;
    pixel(0, 0, width > 1 ? 1 : 0);
    for (int x = 1; x < width - 1; ++x)
        pixel(x - 1, x, x + 1);
    if (width > 1)
        pixel(width - 2, width - 1, width - 1);
}

} // namespace tessaroy::effects
