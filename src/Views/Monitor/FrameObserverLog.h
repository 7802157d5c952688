// The pieces of the frame observers' console lines: an observer's id as upper-case UUID text, the texts of
// a player's status ("Unknown", "Ready to Play", "Failed", also shown by the player view's placeholder)
// and the two lines an observer writes when the status changes. Pure, any thread; except
// `logPlayerStatus`, which follows a player on the main thread.
#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerStatus.h"
#include "Platform/Observe/Subscription.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

namespace tessaroy::views {

QString observerIdText(const QUuid& id);
QString playerStatusText(platform::MediaPlayerStatus status);
// "🎬 <observer> <BUS>: Status changed to <text>", then what the status means for it.
QStringList playerStatusLines(const QString& observerName, const QString& bus,
    platform::MediaPlayerStatus status, std::optional<platform::MediaError> error);
// Writes the status lines of `player` now and at each change, until the subscription ends.
[[nodiscard]] platform::Subscription logPlayerStatus(QObject* context, const QString& observerName,
    const QString& bus, const std::shared_ptr<platform::MediaPlayer>& player);

} // namespace tessaroy::views
