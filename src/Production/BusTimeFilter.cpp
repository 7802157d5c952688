/*
 * Seeks and restarts record a target, which accept() holds reports against until one matches.
 */
#include "Production/BusTimeFilter.h"

#include <algorithm>

namespace tessaroy::production {

void BusTimeFilter::beginSeek(double targetSeconds, double nowSeconds, double rate)
{
    isSeeking_ = true;
    seekTarget_ = targetSeconds;
    // The back-jump test now measures from the target, so a backward seek is not refused as stale.
    lastTime_ = targetSeconds;
    requestedAt_ = nowSeconds;
    rate_ = rate;
}

void BusTimeFilter::completeSeek(double nowSeconds)
{
    // The target stays set, so reports after the suppression must still match it.
    isSeeking_ = false;
    suppressUntil_ = nowSeconds + suppressionAfterSeekSeconds;
}

void BusTimeFilter::restartFromZero(double nowSeconds, double rate)
{
    *this = {};
    seekTarget_ = 0.0;
    requestedAt_ = nowSeconds;
    rate_ = rate;
}

bool BusTimeFilter::accept(double seconds, double nowSeconds, bool isPlaying)
{
    if (isSeeking_ || nowSeconds < suppressUntil_)
        return false;
    if (seekTarget_) {
        if (*seekTarget_ > seconds + targetMarginSeconds)
            return false;
        // Rates below 1 count as 1: target 10, rate 0.5, 2 s after the request accepts up to 10 +
        // 2 + 0.25 = 12.25.
        const double playable = std::max(0.0, nowSeconds - requestedAt_) * std::max(rate_, 1.0);
        if (seconds > *seekTarget_ + playable + aheadMarginSeconds)
            return false;
        seekTarget_.reset();
    }
    if (isPlaying && seconds - lastTime_ < -backJumpLimitSeconds)
        return false;
    lastTime_ = seconds;
    return true;
}

} // namespace tessaroy::production
