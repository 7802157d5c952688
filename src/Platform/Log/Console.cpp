#include "Platform/Log/Console.h"

#include "Platform/Log/Logger.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace tessaroy::platform {

void console(std::string_view line)
{
    static std::mutex mutex;
    static const Logger logger("com.tessaroy", "Console");
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    {
        const std::lock_guard lock(mutex);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    logger.write(LogLevel::debug, line);
}

void console(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    console(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace tessaroy::platform
