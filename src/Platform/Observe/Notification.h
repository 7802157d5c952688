// One posted notification: its name, the object it is about (compared by identity only, never
// dereferenced) and its extra values. A plain value; any thread.
#pragma once

#include <QString>
#include <QVariantMap>

namespace tessaroy::platform {

struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

} // namespace tessaroy::platform
