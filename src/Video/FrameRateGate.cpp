#include "Video/FrameRateGate.h"

#include <algorithm>

namespace tessaroy::video {

bool FrameRateGate::pass(std::uint64_t hostTimeNanoseconds)
{
    const double hostSeconds = double(hostTimeNanoseconds) / 1e9;
    if (lastTickHostTime_ != 0 && hostTimeNanoseconds > lastTickHostTime_) {
        const double period = double(hostTimeNanoseconds - lastTickHostTime_) / 1e9;
        // Ignore gaps (a stall, a paused hub) and bursts when learning the display's period.
        if (period > 0.002 && period < 0.05)
            tickPeriodSeconds_ = period;
    }
    lastTickHostTime_ = hostTimeNanoseconds;
    if (hostSeconds + tickPeriodSeconds_ / 2 < nextDueSeconds_)
        return false;
    const double interval = 1.0 / std::min(std::max(contentFPS_, 1.0), std::max(targetFPS_, 1.0));
    nextDueSeconds_ += interval;
    if (nextDueSeconds_ < hostSeconds)
        nextDueSeconds_ = hostSeconds + interval;
    return true;
}

} // namespace tessaroy::video
