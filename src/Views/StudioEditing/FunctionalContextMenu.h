// The menu of an object outliner row: "Rename", "Duplicate", "Focus", "Hide Others" and "Delete".
// Rename, Duplicate and Delete call back into the row; Focus and Hide Others post their request.
// Each request goes out on the shared notification centre, synchronously, with the studio object
// as the notification's object, its id under "id" and the posting widget under "from" in the
// extra values; the screen that holds that widget carries it out. Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QMenu;

namespace tessaroy::studio {
class StudioObject;
}

namespace tessaroy::views {

class FunctionalContextMenu {
public:
    static inline const QString duplicateObject = QStringLiteral("duplicateObject");
    static inline const QString deleteObject = QStringLiteral("deleteObject");
    static inline const QString focusOnObject = QStringLiteral("focusOnObject");
    static inline const QString hideOthers = QStringLiteral("hideOthers");
    static inline const QString idKey = QStringLiteral("id");
    static inline const QString fromKey = QStringLiteral("from");

    static void populate(QMenu& menu, const std::shared_ptr<studio::StudioObject>& object, QObject* from,
        std::function<void()> onRename, std::function<void()> onDuplicate, std::function<void()> onDelete);
    // Posts `name` about `object`, asked for by `from`.
    static void post(const QString& name, const studio::StudioObject& object, QObject* from);
    // The widget that asked for the request, if it is still there.
    static QObject* sender(const QVariantMap& userInfo);
};

} // namespace tessaroy::views
