// A handle to one log category ("<subsystem>.<category>") with the levels debug, info, notice,
// error and fault. Messages are libfmt format strings checked at compile time; arguments follow
// LogPrivacy (numbers public, everything else private unless wrapped in logPublic). Control
// characters in a line are written as visible escapes (LogText). Lines go to Qt's message handler: debug and
// info/notice as QtDebugMsg and QtInfoMsg, error as QtWarningMsg, fault as QtCriticalMsg. Cheap to copy;
// categories are shared per name and live for the whole process. Any thread.
#pragma once

#include "Platform/Log/LogLevel.h"
#include "Platform/Log/LogPrivacy.h"

#include <QLoggingCategory>

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace tessaroy::platform {

template<typename... Args>
using LogFormat = fmt::format_string<LogArgument<Args>...>;

// The text of one line, each argument printed by its privacy.
template<typename... Args>
std::string formatLogLine(fmt::string_view format, const Args&... args)
{
    return fmt::vformat(format, fmt::make_format_args(withDefaultLogPrivacy(args)...));
}

class Logger {
public:
    Logger(std::string_view subsystem, std::string_view category);

    const QLoggingCategory& category() const { return *m_category; }
    bool isEnabled(LogLevel level) const;

    template<typename... Args>
    void debug(LogFormat<Args...> format, Args&&... args) const
    {
        log(LogLevel::debug, fmt::string_view(format), args...);
    }
    template<typename... Args>
    void info(LogFormat<Args...> format, Args&&... args) const
    {
        log(LogLevel::info, fmt::string_view(format), args...);
    }
    template<typename... Args>
    void notice(LogFormat<Args...> format, Args&&... args) const
    {
        log(LogLevel::notice, fmt::string_view(format), args...);
    }
    template<typename... Args>
    void error(LogFormat<Args...> format, Args&&... args) const
    {
        log(LogLevel::error, fmt::string_view(format), args...);
    }
    template<typename... Args>
    void fault(LogFormat<Args...> format, Args&&... args) const
    {
        log(LogLevel::fault, fmt::string_view(format), args...);
    }

    // Writes text whose arguments are settled, unformatted (control characters still escaped).
    void write(LogLevel level, std::string_view message) const;

private:
    template<typename... Args>
    void log(LogLevel level, fmt::string_view format, const Args&... args) const
    {
        // Disabled levels cost no formatting.
        if (isEnabled(level))
            write(level, formatLogLine(format, args...));
    }

    const QLoggingCategory* m_category;
};

} // namespace tessaroy::platform
