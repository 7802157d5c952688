// A transient message for the top of a view: a kind, a title, an optional second line and how
// long it stays. Two notifications are the same only when they are one notification (same id).
// A value; any thread.
#pragma once

#include "Views/Shell/ToastType.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tessaroy::views {

struct ToastNotification {
    static constexpr double defaultDurationSeconds = 3.0;

    ToastNotification(ToastType type, QString title, std::optional<QString> message = std::nullopt,
        double durationSeconds = defaultDurationSeconds);

    QUuid id;
    ToastType type;
    QString title;
    std::optional<QString> message;
    double durationSeconds;

    bool operator==(const ToastNotification& other) const { return id == other.id; }
};

} // namespace tessaroy::views
