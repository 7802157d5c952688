/*
 * Builds the menu whose items pass one project to the matching callback.
 */
#include "Views/Hub/ProjectCallbacks.h"

#include <QCoreApplication>
#include <QMenu>

namespace tessaroy::views {

QMenu* ProjectCallbacks::actionsMenu(const project::RecentProject& project, QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("projectActionsMenu"));
    const auto add = [&](const char* objectName, const char* text, const Callback& callback) {
        QAction* action = menu->addAction(QCoreApplication::translate("ProjectCallbacks", text));
        action->setObjectName(QString::fromLatin1(objectName));
        // Callback and project are captured by value, so the menu does not depend on this struct
        // or the caller's entry staying alive. The callback must be set: calling an empty
        // std::function throws.
        QObject::connect(action, &QAction::triggered, menu, [callback, project] { callback(project); });
    };
    add("openProjectAction", "Open", onOpenProject);
    add("duplicateProjectAction", "Duplicate", onDuplicateProject);
    menu->addSeparator();
    add("deleteProjectAction", "Delete", onDeleteProject);
    return menu;
}

} // namespace tessaroy::views
