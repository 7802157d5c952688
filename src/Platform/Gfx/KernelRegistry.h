// The process-wide table of kernels by name (what a shader library is on a GPU). The built-in kernels are
// there from the start; other libraries add theirs once at start-up. Thread-safe.
#pragma once

#include "Platform/Gfx/ComputeKernel.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tessaroy::platform {

class KernelRegistry {
public:
    static KernelRegistry& shared();

    // Replaces a kernel of the same name.
    void add(std::string name, ComputeKernel::Function function);
    // Pipelines made from it keep it; later lookups find nothing.
    void remove(const std::string& name);
    std::shared_ptr<const ComputeKernel> find(const std::string& name) const;

private:
    KernelRegistry();

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const ComputeKernel>> kernels_;
};

} // namespace tessaroy::platform
