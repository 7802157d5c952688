/*
 * Computes each due time afresh from an origin, a frame index and an exact fraction of a second,
 * and moves the origin when the rate changes.
 */
#include "Production/ProgramTimeline.h"

#include "Devices/FrameDuration.h"

namespace tessaroy::production {

namespace {

// Wide enough for a show of years at any rate.
__extension__ typedef __int128 WideNanoseconds;

platform::MediaTime durationOf(double framesPerSecond)
{
    return devices::FrameDuration::forRate(framesPerSecond).value_or(platform::MediaTime(1, 30));
}

} // namespace

ProgramTimeline::ProgramTimeline(std::int64_t originNanoseconds, double framesPerSecond)
    : originNanoseconds_(originNanoseconds)
    , frameDuration_(durationOf(framesPerSecond))
{
}

void ProgramTimeline::changeRate(double framesPerSecond)
{
    const platform::MediaTime duration = durationOf(framesPerSecond);
    if (duration == frameDuration_)
        return;
    // index_ is the next tick to hand out, so index_ - 1 was the last: at 25 fps from origin 0
    // with index_ 3 that is 80 ms, and a change to 50 fps makes 100 ms next.
    if (index_ > 0) {
        originNanoseconds_ = dueOf(index_ - 1);
        index_ = 1;
    }
    frameDuration_ = duration;
}

std::int64_t ProgramTimeline::frameDurationNanoseconds() const
{
    return dueOf(1) - originNanoseconds_;
}

std::int64_t ProgramTimeline::dueOf(std::int64_t index) const
{
    // Divides last, so rounding never adds up: at 1001/30000 s, index 3 gives 100,100,000 ns, not
    // three times 33,366,666.
    const WideNanoseconds offset
        = WideNanoseconds(index) * frameDuration_.value * 1'000'000'000 / frameDuration_.timescale;
    return originNanoseconds_ + std::int64_t(offset);
}

} // namespace tessaroy::production
