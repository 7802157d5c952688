/*
 * Both overloads end in the string_view one, which prints the escaped line under a lock and then
 * logs it.
 */
#include "Platform/Log/Console.h"

#include "Platform/Log/LogText.h"
#include "Platform/Log/Logger.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace tessaroy::platform {

void console(std::string_view line)
{
    static std::mutex mutex;
    static const Logger logger("com.tessaroy", "Console");
    // One line stays one line, whatever text it carries.
    const QByteArray escaped
        = escapeControlCharacters(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())))
              .toUtf8();
    // The newline is added after escaping, so it is the only real one in the output.
    std::string text(escaped.constData(), static_cast<std::size_t>(escaped.size()));
    text.push_back('\n');
    {
        const std::lock_guard lock(mutex);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    // The lock is released by now, so a message handler that itself calls console() does not
    // deadlock. Logger::write does its own escaping, so it gets the raw line.
    logger.write(LogLevel::debug, line);
}

void console(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    console(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace tessaroy::platform
