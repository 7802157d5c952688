// Keeps the lines one outside source causes (datagrams, MIDI messages) to a steady pace: a token
// bucket lets a burst through, then one line per interval; lines beyond that are counted, and the
// next line let through is preceded by "<N> similar lines suppressed" (also written when the
// limiter ends). Time comes from the injected host clock, so tests step it with a ManualClock.
// Lines of a level the logger does not write take no token. Owned by the source it limits and
// used on that source's thread; the clock must outlive it.
#pragma once

#include "Platform/Log/Logger.h"

#include "Platform/Time/HostClock.h"

#include <chrono>
#include <cstdint>

namespace tessaroy::platform {

class LogRateLimiter {
public:
    struct Budget {
        int burstLines = 20;
        std::chrono::nanoseconds interval = std::chrono::milliseconds(500);
    };

    LogRateLimiter(Logger logger, const HostClock& clock, Budget budget);
    LogRateLimiter(Logger logger, const HostClock& clock);
    LogRateLimiter(const LogRateLimiter&) = delete;
    LogRateLimiter& operator=(const LogRateLimiter&) = delete;
    ~LogRateLimiter();

    template<typename... Args>
    void debug(LogFormat<Args...> format, Args&&... args)
    {
        log(LogLevel::debug, fmt::string_view(format), args...);
    }
    template<typename... Args>
    void info(LogFormat<Args...> format, Args&&... args)
    {
        log(LogLevel::info, fmt::string_view(format), args...);
    }
    template<typename... Args>
    void error(LogFormat<Args...> format, Args&&... args)
    {
        log(LogLevel::error, fmt::string_view(format), args...);
    }

    std::uint64_t suppressedCount() const { return suppressed_; }

private:
    template<typename... Args>
    void log(LogLevel level, fmt::string_view format, const Args&... args)
    {
        if (admit(level))
            logger_.write(level, formatLogLine(format, args...));
    }

    // Takes a token for a line at `level`, first writing the summary of what was held back.
    bool admit(LogLevel level);
    void writeSummary();

    Logger logger_;
    const HostClock& clock_;
    Budget budget_;
    double tokens_;
    std::int64_t refilledAtNanoseconds_;
    std::uint64_t suppressed_ = 0;
    std::uint64_t pendingSummary_ = 0;
    LogLevel summaryLevel_ = LogLevel::debug;
};

} // namespace tessaroy::platform
