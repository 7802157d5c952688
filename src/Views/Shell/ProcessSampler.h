// Readings of the running process for the performance monitor. The system one reads the
// kernel's figures; tests give their own. A reading that fails gives none. Called on the main
// thread.
#pragma once

#include <cstdint>
#include <optional>

namespace tessaroy::views {

class ProcessSampler {
public:
    virtual ~ProcessSampler() = default;

    // User plus system CPU time of the process so far, in seconds.
    virtual std::optional<double> cpuSeconds() = 0;
    virtual std::optional<std::uint64_t> residentBytes() = 0;
};

} // namespace tessaroy::views
