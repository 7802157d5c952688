// A clock that moves only when told: host time, wall time and timers in one object, so tests step
// every timed rule deterministically. Timers fire inside advance(), on the thread that calls it;
// the table is locked, so handles may be cancelled from other threads.
#pragma once

#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/WallClock.h"

#include <memory>

namespace tessaroy::platform {

class ManualClock final : public HostClock, public WallClock, public Scheduler {
public:
    // Host time starts at `startNanoseconds`; wall time at 2001-01-01T00:00:00Z unless set.
    explicit ManualClock(std::int64_t startNanoseconds = 0);
    ~ManualClock() override;

    std::int64_t nowNanoseconds() const override;
    QDateTime now() const override;

    TimerHandle scheduleOnce(std::chrono::nanoseconds delay, std::function<void()> callback) override;
    TimerHandle scheduleRepeating(std::chrono::nanoseconds interval, std::function<void()> callback) override;

    // Moves both clocks forward and fires every timer that falls due on the way, in due-time order
    // (ties in scheduling order), each at its own due time; a repeating timer fires once per interval
    // passed. Callbacks may schedule and cancel timers; new ones that fall due within the step fire too.
    void advance(std::chrono::nanoseconds step);
    // Sets the wall time from now on; host time and timers are untouched (a wall clock may jump).
    void setWallTime(const QDateTime& wallTime);
    // Number of timers still waiting to fire.
    std::size_t pendingTimerCount() const;

private:
    struct State;
    class TimerControl;
    std::shared_ptr<State> state_;
};

} // namespace tessaroy::platform
