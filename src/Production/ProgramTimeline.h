// The due times of a bus's ticks: its origin plus n frame durations, exact for every rate (29.97 fps
// steps 1001/30000 s, never a rounded interval added up). A new rate continues from the last due time
// handed out, so the stamps of a running program never jump. A plain value; one thread at a time.
#pragma once

#include "Platform/Time/MediaTime.h"

#include <cstdint>

namespace tessaroy::production {

class ProgramTimeline {
public:
    // A rate that is not a finite number of at least 1 frame a second runs at 30.
    ProgramTimeline(std::int64_t originNanoseconds, double framesPerSecond);

    std::int64_t nextDueNanoseconds() const { return dueOf(index_); }
    // The next due time is handed out.
    void advance() { ++index_; }
    // The due time of the tick after the last one handed out is one new frame after it.
    void changeRate(double framesPerSecond);
    // Rounded down to whole nanoseconds.
    std::int64_t frameDurationNanoseconds() const;

private:
    std::int64_t dueOf(std::int64_t index) const;

    std::int64_t originNanoseconds_;
    platform::MediaTime frameDuration_;
    std::int64_t index_ = 0;
};

} // namespace tessaroy::production
