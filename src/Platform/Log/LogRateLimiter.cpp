/*
 * admit() refills the bucket from the time passed since its last refill, so no timer is needed. A
 * refused line only raises two counters: a running total, and the one writeSummary() reports and
 * resets.
 */
#include "Platform/Log/LogRateLimiter.h"

#include <algorithm>

namespace tessaroy::platform {

LogRateLimiter::LogRateLimiter(Logger logger, const HostClock& clock, Budget budget)
    : logger_(logger)
    , clock_(clock)
    , budget_(budget)
    , tokens_(budget.burstLines)
    , refilledAtNanoseconds_(clock.nowNanoseconds())
{
}

LogRateLimiter::LogRateLimiter(Logger logger, const HostClock& clock)
    : LogRateLimiter(logger, clock, Budget {})
{
}

LogRateLimiter::~LogRateLimiter()
{
    writeSummary();
}

bool LogRateLimiter::admit(LogLevel level)
{
    if (!logger_.isEnabled(level))
        return false;
    const std::int64_t now = clock_.nowNanoseconds();
    // An interval of zero or less counts as 1 ns, which avoids a division by zero.
    const auto interval = std::max<std::int64_t>(budget_.interval.count(), 1);
    // With the default budget, 250 ms adds half a token, and the fraction is kept. However long
    // the quiet, the bucket holds at most burstLines.
    tokens_ = std::min<double>(budget_.burstLines,
        tokens_ + static_cast<double>(now - refilledAtNanoseconds_) / static_cast<double>(interval));
    refilledAtNanoseconds_ = now;
    if (tokens_ < 1.0) {
        ++suppressed_;
        ++pendingSummary_;
        // The summary takes the highest level held back, so a suppressed error is not reported as
        // debug.
        summaryLevel_ = std::max(summaryLevel_, level);
        return false;
    }
    tokens_ -= 1.0;
    writeSummary();
    return true;
}

void LogRateLimiter::writeSummary()
{
    if (pendingSummary_ == 0)
        return;
    logger_.write(summaryLevel_, fmt::format("{} similar lines suppressed", pendingSummary_));
    pendingSummary_ = 0;
    summaryLevel_ = LogLevel::debug;
}

} // namespace tessaroy::platform
