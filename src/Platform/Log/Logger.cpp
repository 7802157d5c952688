#include "Platform/Log/Logger.h"

#include "Platform/Log/LogCapture.h"
#include "Platform/Log/LogText.h"

#include <QMessageLogger>

#include <map>
#include <memory>
#include <mutex>

namespace tessaroy::platform {

namespace {

QtMsgType qtType(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return QtDebugMsg;
    case LogLevel::info:
    case LogLevel::notice:
        return QtInfoMsg;
    case LogLevel::error:
        return QtWarningMsg;
    case LogLevel::fault:
        return QtCriticalMsg;
    }
    return QtCriticalMsg;
}

// QLoggingCategory keeps a pointer to its name, so names and categories are kept for the
// process lifetime (never destroyed, as loggers may run during static destruction).
const QLoggingCategory* sharedCategory(std::string_view subsystem, std::string_view category)
{
    static std::mutex mutex;
    static auto* categories = new std::map<std::string, std::unique_ptr<QLoggingCategory>, std::less<>>;
    std::string name;
    name.reserve(subsystem.size() + 1 + category.size());
    name.append(subsystem).append(".").append(category);
    const std::lock_guard lock(mutex);
    auto found = categories->find(name);
    if (found == categories->end()) {
        found = categories->emplace(std::move(name), nullptr).first;
        // Debug stays off by default, as in the system log; logging rules can turn it on.
        found->second = std::make_unique<QLoggingCategory>(found->first.c_str(), QtInfoMsg);
    }
    return found->second.get();
}

} // namespace

Logger::Logger(std::string_view subsystem, std::string_view category)
    : m_category(sharedCategory(subsystem, category))
{
}

bool Logger::isEnabled(LogLevel level) const
{
    return LogCapture::isActive() || m_category->isEnabled(qtType(level));
}

void Logger::write(LogLevel level, std::string_view message) const
{
    if (!isEnabled(level))
        return;
    const QString text
        = escapeControlCharacters(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    QMessageLogger logger(nullptr, 0, nullptr, m_category->categoryName());
    switch (level) {
    case LogLevel::debug:
        logger.debug().noquote() << text;
        break;
    case LogLevel::info:
    case LogLevel::notice:
        logger.info().noquote() << text;
        break;
    case LogLevel::error:
        logger.warning().noquote() << text;
        break;
    case LogLevel::fault:
        logger.critical().noquote() << text;
        break;
    }
}

} // namespace tessaroy::platform
