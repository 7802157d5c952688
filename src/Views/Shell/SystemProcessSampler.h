// The kernel's figures for this process: CPU time from getrusage, resident size from
// /proc/self/statm. Stateless; any thread.
#pragma once

#include "Views/Shell/ProcessSampler.h"

namespace tessaroy::views {

class SystemProcessSampler final : public ProcessSampler {
public:
    std::optional<double> cpuSeconds() override;
    std::optional<std::uint64_t> residentBytes() override;
};

} // namespace tessaroy::views
