/*
 * Fills an outliner row's menu and carries requests, with the widget that asked, over the
 * notification centre. populate() wires two of the actions to post(), and a receiver passes the
 * extra values to sender() to learn who asked.
 */
#include "Views/StudioEditing/FunctionalContextMenu.h"

#include "Studio/StudioObject.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QMenu>
#include <QPointer>

namespace tessaroy::views {

void FunctionalContextMenu::post(const QString& name, const studio::StudioObject& object, QObject* from)
{
    // The widget travels as a QPointer, so a receiver that keeps the values reads null once it is
    // destroyed.
    platform::NotificationCenter::shared().post(
        name, &object, {{idKey, object.id}, {fromKey, QVariant::fromValue(QPointer<QObject>(from))}});
}

QObject* FunctionalContextMenu::sender(const QVariantMap& userInfo)
{
    // A missing key also gives null, so callers must check the result.
    return userInfo.value(fromKey).value<QPointer<QObject>>().data();
}

void FunctionalContextMenu::populate(QMenu& menu, const std::shared_ptr<studio::StudioObject>& object,
    QObject* from, std::function<void()> onRename, std::function<void()> onDuplicate,
    std::function<void()> onDelete)
{
    menu.addAction(QMenu::tr("Rename"), std::move(onRename))->setShortcut(QKeySequence(Qt::Key_R));
    menu.addAction(QMenu::tr("Duplicate"), std::move(onDuplicate))
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_D));
    menu.addSeparator();
    // The action shares ownership of the object, keeping it alive while the menu exists. The
    // widget is a bare pointer until post() wraps it, so it must still exist when the action is
    // triggered.
    menu.addAction(QMenu::tr("Focus"), [object, from] { post(focusOnObject, *object, from); })
        ->setShortcut(QKeySequence(Qt::Key_F));
    menu.addAction(QMenu::tr("Hide Others"), [object, from] { post(hideOthers, *object, from); })
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_H));
    menu.addSeparator();
    auto* remove = menu.addAction(QMenu::tr("Delete"), std::move(onDelete));
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    // The destructive look.
    remove->setIcon(platform::SymbolIcon::icon("trash"));
    remove->setProperty("destructive", true);
}

} // namespace tessaroy::views
