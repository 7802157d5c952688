// A snapshot of the scheduler's counters. A plain value.
#pragma once

#include <cstdint>

namespace tessaroy::ptz {

struct PTZSchedulerMetrics {
    bool isRunning = false;
    std::int64_t driverCount = 0;
    std::int64_t followingCount = 0;
    std::int64_t commandsSent = 0;
    std::int64_t movementsCancelled = 0;

    bool operator==(const PTZSchedulerMetrics&) const = default;
};

} // namespace tessaroy::ptz
