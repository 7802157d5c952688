// The parameter block of the "nv12ToBGRA" kernel: colour matrix, range offsets and scales, and two flags.
// Its byte layout is fixed (80 bytes, matrix columns padded to 16 bytes) so it can travel unchanged to a
// GPU backend and be compared in caches. Plain value type.
#pragma once

#include "Platform/Gfx/ColorSpace.h"
#include "Platform/Gfx/PixelBuffer.h"

#include <cstddef>

namespace tessaroy::platform {

struct alignas(16) ConvertParams {
    // Column-major 3x3: column 0 multiplies luma, column 1 Cb, column 2 Cr; element 3 of each is padding.
    float yuv2rgb[3][4] = {};
    float yOffset = 0;
    float uvOffset = 0;
    float yScale = 1;
    float uvScale = 1;
    float toneMapEnabled = 0; // 0 or 1
    float swapUV = 0; // 1: the chroma plane holds Cr before Cb
    float padding[2] = {};

    // An unspecified matrix means BT.709. `bitDepth` 10 is for 16-bit planes that carry 10-bit samples in
    // their high bits: its levels (64..940 video range) sit slightly off the 8-bit ones once normalised.
    static ConvertParams make(
        YCbCrMatrix matrix, ColorRange range, bool toneMap = false, bool swapUV = false, int bitDepth = 8);
    // BT.709, full range, no tone map, no swap.
    static ConvertParams defaults();
    // The matrix from the buffer's attachment, the range and depth from its format.
    static ConvertParams forPixelBuffer(const PixelBuffer& buffer, bool toneMap = false, bool swapUV = false);

    bool operator==(const ConvertParams&) const = default;
};

static_assert(sizeof(ConvertParams) == 80);
static_assert(offsetof(ConvertParams, yuv2rgb) == 0);
static_assert(offsetof(ConvertParams, yOffset) == 48);
static_assert(offsetof(ConvertParams, uvOffset) == 52);
static_assert(offsetof(ConvertParams, yScale) == 56);
static_assert(offsetof(ConvertParams, uvScale) == 60);
static_assert(offsetof(ConvertParams, toneMapEnabled) == 64);
static_assert(offsetof(ConvertParams, swapUV) == 68);

} // namespace tessaroy::platform
