// Rows of a BGRA picture scaled with libyuv's bilinear filter, to the byte: the same source steps, each
// row's columns weighed in 128ths and then the rows in 256ths. A picture made larger both ways takes eight
// columns a step where the processor has AVX2 (libyuv's own column filter takes two); everything else goes
// through libyuv. Stateless but for per-thread scratch rows; any thread.
#pragma once

#include <cstdint>

namespace tessaroy::platform {

// Target rows [rowBegin, rowEnd) of the whole `sourceWidth` x `sourceHeight` source scaled to the whole
// `targetWidth` x `targetHeight` target.
void scaleBgraBilinearRows(const std::uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight,
    std::uint8_t* target, int targetStride, int targetWidth, int targetHeight, int rowBegin, int rowEnd);

} // namespace tessaroy::platform
