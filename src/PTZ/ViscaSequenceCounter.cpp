/*
 * Steps the stored number before returning it, so a counter built with lastSent 5 first gives 6.
 */
#include "PTZ/ViscaSequenceCounter.h"

namespace tessaroy::ptz {

std::uint32_t ViscaSequenceCounter::next()
{
    std::lock_guard lock(mutex_);
    ++lastSent_;
    if (lastSent_ == 0)
        lastSent_ = 1;
    return lastSent_;
}

std::uint32_t ViscaSequenceCounter::lastSent() const
{
    std::lock_guard lock(mutex_);
    return lastSent_;
}

} // namespace tessaroy::ptz
