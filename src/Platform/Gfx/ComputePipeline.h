// A kernel made ready for dispatch by a device. Cheap to copy; immutable; any thread.
#pragma once

#include "Platform/Gfx/ComputeKernel.h"

#include <memory>
#include <string>

namespace tessaroy::platform {

class ComputePipeline {
public:
    explicit ComputePipeline(std::shared_ptr<const ComputeKernel> kernel)
        : kernel_(std::move(kernel))
    {
    }

    const std::string& name() const { return kernel_->name; }
    std::expected<void, GfxError> run(const KernelArguments& arguments) const
    {
        return kernel_->function(arguments);
    }

private:
    std::shared_ptr<const ComputeKernel> kernel_;
};

} // namespace tessaroy::platform
