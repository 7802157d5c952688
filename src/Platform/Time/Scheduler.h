// Where timed work is scheduled, injected so that every timed rule can run on a manual clock in tests.
// A callback runs on the scheduler's thread; the returned handle owns the timer.
#pragma once

#include "Platform/Time/TimerHandle.h"

#include <chrono>
#include <functional>

namespace tessaroy::platform {

class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs `callback` once after `delay` (a delay of zero or less means as soon as possible).
    [[nodiscard]] virtual TimerHandle scheduleOnce(
        std::chrono::nanoseconds delay, std::function<void()> callback)
        = 0;
    // Runs `callback` every `interval` until the handle stops it.
    [[nodiscard]] virtual TimerHandle scheduleRepeating(
        std::chrono::nanoseconds interval, std::function<void()> callback)
        = 0;
};

} // namespace tessaroy::platform
