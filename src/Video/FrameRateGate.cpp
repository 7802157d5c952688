#include "Video/FrameRateGate.h"

#include <algorithm>

namespace tessaroy::video {

namespace {

// A picture due this close after a tick still counts as due at it (timestamps are rounded).
constexpr double dueTolerance = 0.0005;

} // namespace

double FrameRateGate::intervalSeconds() const
{
    return 1.0 / std::min(std::max(contentFPS_, 1.0), std::max(targetFPS_, 1.0));
}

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
        return retrying_;
    retrying_ = false;
    const double interval = intervalSeconds();
    nextDueSeconds_ += interval;
    if (nextDueSeconds_ < hostSeconds)
        nextDueSeconds_ = hostSeconds + interval;
    return true;
}

void FrameRateGate::pictureTaken(std::uint64_t nextPictureHostNanoseconds)
{
    retrying_ = false;
    if (targetFPS_ < contentFPS_)
        return;
    // Passes from the first tick at or after that time; an earlier tick would only find nothing.
    nextDueSeconds_ = double(nextPictureHostNanoseconds) / 1e9 - dueTolerance + tickPeriodSeconds_ / 2;
}

} // namespace tessaroy::video
