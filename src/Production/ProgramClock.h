// The clock of a bus: calls its tick once per due time of a `ProgramTimeline` started at `start()`,
// whatever the main thread is doing. The tick gets the due time, never the time it runs, and the
// frame's length at the rate of that moment; due times
// that pass while a tick is still at work are handed to `missed` afterwards, one call each and in
// order, so every due time is served exactly once and a late tick never shifts a stamp.
//
// Two ways of running: on a thread of the clock's own, which sleeps to each due time on the host clock
// (a manual one too: it ticks once the clock has passed the due time) with a raised priority; or,
// given a stepping scheduler, inside that scheduler's timers (tests step a manual clock, which is then
// the host clock).
//
// Owned by the bus compositor. Start, stop and destruction on one thread; tick and missed run on the
// clock's thread (or the stepping scheduler's) and must not call back into the clock.
#pragma once

#include "Production/ProgramTimeline.h"

#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tessaroy::production {

class ProgramClock {
public:
    struct Due {
        std::int64_t dueNanoseconds = 0;
        std::int64_t frameDurationNanoseconds = 0;
    };
    using DueHandler = std::function<void(Due)>;

    ProgramClock(QString name, const platform::HostClock& hostClock, platform::Scheduler* stepper,
        DueHandler tick, DueHandler missed);
    ~ProgramClock();
    ProgramClock(const ProgramClock&) = delete;
    ProgramClock& operator=(const ProgramClock&) = delete;

    // Ticks at the rate from now on: the first start at once, a running clock from its last due
    // time on. A rate that is not positive stops the ticks.
    void start(double framesPerSecond);
    void stop();
    bool isRunning() const;
    // Nanoseconds a frame lasts at the current rate; 0 before the first start.
    std::int64_t frameDurationNanoseconds() const;

private:
    void runThread();
    // The timer of the next due time on the stepping scheduler. Under the lock.
    void armStep();
    // The next due time, now counted as served; none once stopped. Under the lock.
    std::optional<Due> handOutDue();
    // Hands the due time on and every one that passed meanwhile to `missed`.
    void serve(Due due);

    const QString name_;
    const platform::HostClock& hostClock_;
    platform::Scheduler* const stepper_;
    const DueHandler tick_;
    const DueHandler missed_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<ProgramTimeline> timeline_;
    bool running_ = false;
    bool quitting_ = false;
    std::uint64_t generation_ = 0;
    // A restarted clock begins after it, so stamps never go back.
    std::int64_t lastDueNanoseconds_ = INT64_MIN / 2;
    platform::TimerHandle step_;
    std::thread thread_;
};

} // namespace tessaroy::production
