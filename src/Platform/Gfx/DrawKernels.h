// The kernels that put a texture on a screen-sized target, as the monitors and outputs draw:
// "fragment_passthrough" copies texture 0 into texture 1 of the same size and format;
// "textured_fragment" resamples texture 0 (bilinear, edges clamped) to fill texture 1;
// "textured_vertex_scaled" draws texture 0 into the centred box of texture 1 that `ScaleUniforms` gives
// (fractions of the target's width and height), the rest opaque black. Resampling is for bgra8Unorm and
// runs on OpenCV's threads; copies and fills on the shared worker pool.
#pragma once

#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/KernelArguments.h"

#include <expected>

namespace tessaroy::platform {

struct ScaleUniforms {
    float x = 1;
    float y = 1;
};
static_assert(sizeof(ScaleUniforms) == 8);

std::expected<void, GfxError> runPassthroughKernel(const KernelArguments& arguments);
std::expected<void, GfxError> runTexturedFragmentKernel(const KernelArguments& arguments);
std::expected<void, GfxError> runTexturedScaledKernel(const KernelArguments& arguments);

} // namespace tessaroy::platform
