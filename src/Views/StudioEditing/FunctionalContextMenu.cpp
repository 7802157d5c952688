#include "Views/StudioEditing/FunctionalContextMenu.h"

#include "Studio/StudioObject.h"

#include "Platform/Observe/NotificationCenter.h"

#include <QMenu>

namespace tessaroy::views {

void FunctionalContextMenu::post(const QString& name, const studio::StudioObject& object)
{
    platform::NotificationCenter::shared().post(name, &object, {{idKey, object.id}});
}

void FunctionalContextMenu::populate(QMenu& menu, const std::shared_ptr<studio::StudioObject>& object,
    std::function<void()> onRename, std::function<void()> onDuplicate, std::function<void()> onDelete)
{
    menu.addAction(QMenu::tr("Rename"), std::move(onRename))->setShortcut(QKeySequence(Qt::Key_R));
    menu.addAction(QMenu::tr("Duplicate"), std::move(onDuplicate))
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_D));
    menu.addSeparator();
    menu.addAction(QMenu::tr("Focus"), [object] { post(focusOnObject, *object); })
        ->setShortcut(QKeySequence(Qt::Key_F));
    menu.addAction(QMenu::tr("Hide Others"), [object] { post(hideOthers, *object); })
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_H));
    menu.addSeparator();
    auto* remove = menu.addAction(QMenu::tr("Delete"), std::move(onDelete));
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    // The destructive look.
    remove->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    remove->setProperty("destructive", true);
}

} // namespace tessaroy::views
