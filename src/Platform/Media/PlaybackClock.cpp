/*
 * Maps host time to item time along a straight line through one anchor pair, with the rate as its
 * slope. A change of rate or hold first moves the anchor under the old state, then switches, so
 * item time does not jump. The methods ending in Locked need the mutex already held.
 */
#include "Platform/Media/PlaybackClock.h"

#include <cmath>

namespace tessaroy::platform {

std::int64_t PlaybackClock::itemLocked(std::int64_t hostNanoseconds) const
{
    if (held_ || rate_ == 0)
        return anchorItem_;
    // At rate 2, 500 ms after an anchor at item time 1 s, this gives 2 s.
    return anchorItem_ + std::int64_t(std::llround(double(hostNanoseconds - anchorHost_) * rate_));
}

void PlaybackClock::reanchorLocked(std::int64_t hostNanoseconds)
{
    anchorItem_ = itemLocked(hostNanoseconds);
    // Must follow the line above, which still measures from the old anchor.
    anchorHost_ = hostNanoseconds;
}

std::int64_t PlaybackClock::itemNanoseconds(std::int64_t hostNanoseconds) const
{
    std::lock_guard lock(mutex_);
    return itemLocked(hostNanoseconds);
}

double PlaybackClock::rate() const
{
    std::lock_guard lock(mutex_);
    return held_ ? 0.0 : rate_;
}

double PlaybackClock::requestedRate() const
{
    std::lock_guard lock(mutex_);
    return rate_;
}

bool PlaybackClock::isHeld() const
{
    std::lock_guard lock(mutex_);
    return held_;
}

void PlaybackClock::setRate(double rate, std::int64_t hostNanoseconds)
{
    std::lock_guard lock(mutex_);
    reanchorLocked(hostNanoseconds);
    rate_ = std::isfinite(rate) ? rate : 0.0;
}

void PlaybackClock::setItemTime(std::int64_t itemNanoseconds, std::int64_t hostNanoseconds)
{
    std::lock_guard lock(mutex_);
    anchorItem_ = itemNanoseconds;
    anchorHost_ = hostNanoseconds;
}

void PlaybackClock::setHeld(bool held, std::int64_t hostNanoseconds)
{
    std::lock_guard lock(mutex_);
    // On release the clock still counts as held here, so the time spent held is not added.
    reanchorLocked(hostNanoseconds);
    held_ = held;
}

} // namespace tessaroy::platform
