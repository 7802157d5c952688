// A kernel: a named CPU function over its arguments that stands where a GPU shader function would.
// Kernels split their rows over the shared worker pool themselves. Immutable; shared by every pipeline
// made from it.
#pragma once

#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/KernelArguments.h"

#include <expected>
#include <functional>
#include <string>

namespace tessaroy::platform {

struct ComputeKernel {
    using Function = std::function<std::expected<void, GfxError>(const KernelArguments&)>;

    std::string name;
    Function function;
};

} // namespace tessaroy::platform
