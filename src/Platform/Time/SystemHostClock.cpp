/*
 * Reads the monotonic system clock as a single nanosecond count, through one shared instance
 * created on first use.
 */
#include "Platform/Time/SystemHostClock.h"

#include <time.h>

namespace tessaroy::platform {

SystemHostClock& SystemHostClock::shared()
{
    static SystemHostClock clock;
    return clock;
}

std::int64_t SystemHostClock::nowNanoseconds() const
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace tessaroy::platform
