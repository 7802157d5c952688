// The menu of an object outliner row: "Rename", "Duplicate", "Focus", "Hide Others" and "Delete".
// Rename, Duplicate and Delete call back into the row; Focus and Hide Others post their request.
// Each request goes out on the shared notification centre, synchronously, with the studio object
// as the notification's object and its id under "id" in the extra values; whoever observes it
// carries it out. Main thread only.
#pragma once

#include <QString>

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

    static void populate(QMenu& menu, const std::shared_ptr<studio::StudioObject>& object,
        std::function<void()> onRename, std::function<void()> onDuplicate, std::function<void()> onDelete);
    // Posts `name` about `object`.
    static void post(const QString& name, const studio::StudioObject& object);
};

} // namespace tessaroy::views
