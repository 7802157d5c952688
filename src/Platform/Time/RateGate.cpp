#include "Platform/Time/RateGate.h"

#include <algorithm>

namespace tessaroy::platform {

namespace {

// How much of each new gap the learnt frame interval takes: a few frames to settle, and one frame
// that comes late or early (a busy main thread) moves it little.
constexpr std::int64_t rateGateSmoothing = 8;

} // namespace

RateGate::RateGate(std::chrono::nanoseconds interval)
    : m_interval(std::max<std::int64_t>(interval.count(), 1))
{
}

void RateGate::frameCame(std::int64_t now)
{
    if (m_lastFrame && now > *m_lastFrame && now - *m_lastFrame <= 2 * m_interval) {
        const std::int64_t gap = now - *m_lastFrame;
        m_frameInterval
            = m_frameInterval ? *m_frameInterval + (gap - *m_frameInterval) / rateGateSmoothing : gap;
    }
    m_lastFrame = now;
}

std::chrono::nanoseconds RateGate::frameInterval() const
{
    return m_frameInterval ? std::chrono::nanoseconds(*m_frameInterval) : assumedFrameInterval;
}

std::chrono::nanoseconds RateGate::slack() const
{
    return std::chrono::nanoseconds(std::min(frameInterval().count() / 2, m_interval / 2));
}

bool RateGate::isOpen(std::int64_t now) const
{
    return !m_due || now >= *m_due - slack().count();
}

void RateGate::taken(std::int64_t now)
{
    m_due = (m_due ? std::max(now, *m_due) : now) + m_interval;
}

void RateGate::takenLate()
{
    if (m_due)
        *m_due += m_interval - slack().count();
}

std::optional<std::int64_t> RateGate::latestTurn() const
{
    if (!m_due)
        return std::nullopt;
    return *m_due + slack().count();
}

void RateGate::restart()
{
    m_due.reset();
}

} // namespace tessaroy::platform
