// Holds a view's draws to the display's pace: requests that come faster than one display interval
// are gathered into one draw at the start of the next interval; a request after a quiet spell is
// drawn at the next turn of the scheduler. Nothing is drawn unasked, so a still view costs nothing.
// Owned by its view; touched on the scheduler's thread (the main thread) only.
#pragma once

#include "Platform/Time/HostClock.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace tessaroy::views {

class FramePacer {
public:
    FramePacer(platform::HostClock& clock, platform::Scheduler& scheduler, std::function<void()> draw);

    // The display's interval, for the requests from now on.
    void setInterval(std::chrono::nanoseconds interval);
    static std::chrono::nanoseconds intervalForRate(double framesPerSecond);
    void request();
    bool isPending() const { return m_pending.isActive(); }
    // A draw made outside the pacing (one asked for at once) counts as the interval's draw.
    void drawnNow();

private:
    void draw();

    platform::HostClock& m_clock;
    platform::Scheduler& m_scheduler;
    std::function<void()> m_draw;
    std::chrono::nanoseconds m_interval;
    std::optional<std::int64_t> m_lastDrawNanoseconds;
    platform::TimerHandle m_pending;
};

} // namespace tessaroy::views
