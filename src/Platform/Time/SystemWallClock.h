// The system's calendar time in UTC. Stateless; safe from any thread.
#pragma once

#include "Platform/Time/WallClock.h"

namespace tessaroy::platform {

class SystemWallClock final : public WallClock {
public:
    static SystemWallClock& shared();

    QDateTime now() const override;
};

} // namespace tessaroy::platform
