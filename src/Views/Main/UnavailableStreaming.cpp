/*
 * Refuses each start with the same reason in the status and the returned error, and sets
 * publishing false on both paths.
 */
#include "Views/Main/UnavailableStreaming.h"

namespace tessaroy::views {

QCoro::Task<std::expected<void, QString>> UnavailableStreaming::start(QString, QString)
{
    statusMessage = QStringLiteral("❌ Stream error: ") + unavailableText;
    isPublishing = false;
    co_return std::unexpected(unavailableText);
}

QCoro::Task<void> UnavailableStreaming::stop()
{
    isPublishing = false;
    co_return;
}

} // namespace tessaroy::views
