/*
 * Merges bursts of draw requests into single timed draws. A request arms one timer, and later
 * requests add nothing while it is active. The delay is counted from the last draw time, which
 * both the timed draw and drawnNow record.
 */
#include "Views/VirtualProduction/Viewport/FramePacer.h"

#include <algorithm>

namespace tessaroy::views {

namespace {

constexpr double framePacerFallbackRate = 60;

} // namespace

FramePacer::FramePacer(platform::HostClock& clock, platform::Scheduler& scheduler, std::function<void()> draw)
    : m_clock(clock)
    , m_scheduler(scheduler)
    , m_draw(std::move(draw))
    , m_interval(intervalForRate(framePacerFallbackRate))
{
}

std::chrono::nanoseconds FramePacer::intervalForRate(double framesPerSecond)
{
    // A screen that reports no rate (or a wild one) is paced as a common display.
    const double rate
        = framesPerSecond >= 1 && framesPerSecond <= 1000 ? framesPerSecond : framePacerFallbackRate;
    // The fraction is cut off: 60 frames a second give 16,666,666 ns.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

void FramePacer::setInterval(std::chrono::nanoseconds interval)
{
    m_interval = interval;
}

void FramePacer::request()
{
    if (m_pending.isActive())
        return;
    const std::int64_t now = m_clock.nowNanoseconds();
    // With a 33 ms interval and a draw at 100 ms, a request at 110 waits 23 ms; one at 200 is
    // overdue, and its negative delay is raised to 0.
    const std::int64_t due = m_lastDrawNanoseconds ? *m_lastDrawNanoseconds + m_interval.count() : now;
    m_pending = m_scheduler.scheduleOnce(
        std::chrono::nanoseconds(std::max<std::int64_t>(0, due - now)), [this] { draw(); });
}

void FramePacer::drawnNow()
{
    // The pending draw would only repeat the one just made.
    m_pending.cancel();
    m_lastDrawNanoseconds = m_clock.nowNanoseconds();
}

void FramePacer::draw()
{
    // Taken before drawing, so the time the draw itself takes does not lengthen the interval.
    m_lastDrawNanoseconds = m_clock.nowNanoseconds();
    m_draw();
}

} // namespace tessaroy::views
