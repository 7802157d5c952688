// Calendar time, kept apart from the host clock: it may jump when the user or NTP sets it.
// Injected by its owner; implementations may be read from any thread.
#pragma once

#include <QDateTime>

namespace tessaroy::platform {

class WallClock {
public:
    virtual ~WallClock() = default;

    virtual QDateTime now() const = 0;
};

} // namespace tessaroy::platform
