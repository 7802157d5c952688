#include "Production/BusTimeFilter.h"

namespace tessaroy::production {

void BusTimeFilter::beginSeek(double targetSeconds)
{
    isSeeking_ = true;
    seekTarget_ = targetSeconds;
    lastTime_ = targetSeconds;
}

void BusTimeFilter::completeSeek(double nowSeconds)
{
    isSeeking_ = false;
    suppressUntil_ = nowSeconds + suppressionAfterSeekSeconds;
}

void BusTimeFilter::restartFromZero()
{
    *this = {};
}

bool BusTimeFilter::accept(double seconds, double nowSeconds, bool isPlaying)
{
    if (isSeeking_ || nowSeconds < suppressUntil_)
        return false;
    if (seekTarget_) {
        if (*seekTarget_ > seconds + targetMarginSeconds)
            return false;
        seekTarget_.reset();
    }
    if (isPlaying && seconds - lastTime_ < -backJumpLimitSeconds)
        return false;
    lastTime_ = seconds;
    return true;
}

} // namespace tessaroy::production
