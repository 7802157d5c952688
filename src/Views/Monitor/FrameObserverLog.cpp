#include "Views/Monitor/FrameObserverLog.h"

#include "Platform/Log/Console.h"

namespace tessaroy::views {

namespace {

QString errorText(platform::MediaError error)
{
    const std::string_view text = platform::mediaErrorText(error);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QString observerIdText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString playerStatusText(platform::MediaPlayerStatus status)
{
    switch (status) {
    case platform::MediaPlayerStatus::unknown:
        return QStringLiteral("Unknown");
    case platform::MediaPlayerStatus::readyToPlay:
        return QStringLiteral("Ready to Play");
    case platform::MediaPlayerStatus::failed:
        return QStringLiteral("Failed");
    }
    return QStringLiteral("Unknown Default");
}

QStringList playerStatusLines(const QString& observerName, const QString& bus,
    platform::MediaPlayerStatus status, std::optional<platform::MediaError> error)
{
    const QString who = observerName + u' ' + bus;
    QStringList lines {
        QStringLiteral("🎬 ") + who + QStringLiteral(": Status changed to ") + playerStatusText(status)};
    switch (status) {
    case platform::MediaPlayerStatus::unknown:
        lines << QStringLiteral("🤔 ") + who + QStringLiteral(": Status still unknown");
        break;
    case platform::MediaPlayerStatus::readyToPlay:
        lines << QStringLiteral("✅ ") + who + QStringLiteral(": Player item is ready");
        break;
    case platform::MediaPlayerStatus::failed:
        lines << QStringLiteral("❌ ") + who + QStringLiteral(": Failed - ")
                + (error ? errorText(*error) : QStringLiteral("Unknown"));
        break;
    }
    return lines;
}

platform::Subscription logPlayerStatus(QObject* context, const QString& observerName, const QString& bus,
    const std::shared_ptr<platform::MediaPlayer>& player)
{
    auto log = [observerName, bus, weak = std::weak_ptr<platform::MediaPlayer>(player)](
                   platform::MediaPlayerStatus status) {
        const auto alive = weak.lock();
        for (const QString& line :
            playerStatusLines(observerName, bus, status, alive ? alive->error() : std::nullopt))
            platform::console(line);
    };
    log(player->status());
    return player->statusChanged.connect(context, log);
}

} // namespace tessaroy::views
