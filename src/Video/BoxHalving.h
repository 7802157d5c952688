// A BGRA picture made exactly half as wide and half as high, by the same arithmetic as libyuv's box
// filter gives it there (each pair of rows averaged, then each pair of the averages, both rounding up;
// the last width % 4 pixels of a row as one rounded average of four), in one vector pass where the
// processor has AVX-512BW or AVX2 and through libyuv elsewhere. Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaroy::video {

// Target rows [rowBegin, rowEnd) of `width` pixels, from source rows 2 y and 2 y + 1 of 2 `width` pixels.
void halveBgraRows(const std::uint8_t* source, std::size_t sourceStride, std::uint8_t* target,
    std::size_t targetStride, int width, int rowBegin, int rowEnd);

// A quarter as wide and as high, as libyuv's box filter gives it: rows 4 y to 4 y + 3 halved in pairs, and
// the two halved rows halved again.
void quarterBgraRows(const std::uint8_t* source, std::size_t sourceStride, std::uint8_t* target,
    std::size_t targetStride, int width, int rowBegin, int rowEnd);

} // namespace tessaroy::video
