// A picture that shows a frame counter as RtmpReadBack::counterBits black and white stripes across
// its width, most significant first, which survive encoding and are read back from the middle row.
#pragma once

#include "RtmpReadBack.h"

#include <cstddef>
#include <cstdint>

namespace tessaroy::test {

inline void drawCounter(std::uint8_t* bgra, std::size_t bytesPerRow, int width, int height, int counter)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bgra + bytesPerRow * std::size_t(y);
        for (int x = 0; x < width; ++x) {
            const int bit = RtmpReadBack::counterBits - 1 - x * RtmpReadBack::counterBits / width;
            const std::uint8_t level = (counter >> bit) & 1 ? 255 : 0;
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = level;
            row[4 * x + 3] = 255;
        }
    }
}

} // namespace tessaroy::test
