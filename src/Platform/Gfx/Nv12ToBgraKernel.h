// The "nv12ToBGRA" kernel: a bi-planar 4:2:0 picture (luma r8Unorm or r16Unorm, interleaved chroma rg8Unorm
// or rg16Unorm at half size rounded up) into a bgra8Unorm output, driven by `ConvertParams`. Every output
// pixel is written and nothing outside it; chroma is taken from the nearest sample. Rows run in parallel on
// the shared worker pool. BT.601 in either range and BT.709 and BT.2020 in full range go through libyuv,
// which computes those within 3 levels; every other set (video-range BT.709 and BT.2020, tone map, custom
// matrices, swapped 16-bit chroma) through our own vectorised rows. Safe to call from any thread on distinct
// outputs.
#pragma once

#include "Platform/Gfx/ConvertParams.h"
#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/KernelArguments.h"
#include "Platform/Gfx/Texture.h"

#include <expected>

namespace tessaroy::platform {

enum class Nv12ToBgraPath {
    automatic, // libyuv where it computes the same thing, else portable
    portable,
    libyuv, // `unsupportedFormat` where libyuv has no match
};

struct Nv12ToBgraOptions {
    Nv12ToBgraPath path = Nv12ToBgraPath::automatic;
    bool parallel = true;
};

std::expected<void, GfxError> convertNv12ToBgra(const Texture& luma, const Texture& chroma, Texture& output,
    const ConvertParams& params, Nv12ToBgraOptions options = {});

// As registered: texture 0 luma, texture 1 chroma, texture 2 output, bytes a `ConvertParams`.
std::expected<void, GfxError> runNv12ToBgraKernel(const KernelArguments& arguments);

} // namespace tessaroy::platform
