/*
 * Returns the current date and time in UTC, through one shared instance created on first use.
 */
#include "Platform/Time/SystemWallClock.h"

namespace tessaroy::platform {

SystemWallClock& SystemWallClock::shared()
{
    static SystemWallClock clock;
    return clock;
}

QDateTime SystemWallClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace tessaroy::platform
