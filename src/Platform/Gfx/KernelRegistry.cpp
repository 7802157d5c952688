/*
 * Maps names to shared, immutable kernels under one lock. The constructor registers the built-in
 * ones, so they are there before the first lookup.
 */
#include "Platform/Gfx/KernelRegistry.h"

#include "Platform/Gfx/DrawKernels.h"
#include "Platform/Gfx/Nv12ToBgraKernel.h"

namespace tessaroy::platform {

KernelRegistry::KernelRegistry()
{
    add("nv12ToBGRA", runNv12ToBgraKernel);
    add("fragment_passthrough", runPassthroughKernel);
    add("textured_fragment", runTexturedFragmentKernel);
    add("textured_vertex_scaled", runTexturedScaledKernel);
}

KernelRegistry& KernelRegistry::shared()
{
    // Built on the first call; the language makes this initialisation thread-safe.
    static KernelRegistry registry;
    return registry;
}

void KernelRegistry::add(std::string name, ComputeKernel::Function function)
{
    // The name is copied into the kernel here and moved into the key below, so this order matters.
    auto kernel = std::make_shared<const ComputeKernel>(ComputeKernel {name, std::move(function)});
    std::lock_guard lock(mutex_);
    kernels_[std::move(name)] = std::move(kernel);
}

void KernelRegistry::remove(const std::string& name)
{
    std::lock_guard lock(mutex_);
    kernels_.erase(name);
}

std::shared_ptr<const ComputeKernel> KernelRegistry::find(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto found = kernels_.find(name);
    // The caller shares ownership, so a later removal or replacement leaves its kernel alive.
    return found == kernels_.end() ? nullptr : found->second;
}

} // namespace tessaroy::platform
