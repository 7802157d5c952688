// The real scheduler: precise QTimers on the event loop of the thread that schedules.
// Stateless, so one instance may serve every thread; each handle belongs to the thread that made it,
// and that thread needs a running Qt event loop for its timers to fire.
#pragma once

#include "Platform/Time/Scheduler.h"

namespace tessaroy::platform {

class QtScheduler final : public Scheduler {
public:
    static QtScheduler& shared();

    TimerHandle scheduleOnce(std::chrono::nanoseconds delay, std::function<void()> callback) override;
    // Ticks are kept on an absolute grid from the start, so a 1/60 s timer does not drift with QTimer's
    // whole milliseconds; ticks missed while the loop was busy are coalesced into one.
    TimerHandle scheduleRepeating(std::chrono::nanoseconds interval, std::function<void()> callback) override;
};

} // namespace tessaroy::platform
