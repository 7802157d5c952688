// The host clock of the machine (CLOCK_MONOTONIC). Stateless; safe from any thread.
#pragma once

#include "Platform/Time/HostClock.h"

namespace tessaroy::platform {

class SystemHostClock final : public HostClock {
public:
    static SystemHostClock& shared();

    std::int64_t nowNanoseconds() const override;
};

} // namespace tessaroy::platform
