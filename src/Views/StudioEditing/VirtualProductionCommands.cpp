#include "Views/StudioEditing/VirtualProductionCommands.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>

namespace tessaroy::views {

QMenu* VirtualProductionCommands::addTo(QMenuBar& menuBar)
{
    QMenu* menu = menuBar.addMenu(QMenu::tr("Virtual Studio"));
    menu->setObjectName(QStringLiteral("virtualStudioMenu"));
    const auto poster
        = [](const QString& name) { return [name] { platform::NotificationCenter::shared().post(name); }; };
    namespace Names = platform::NotificationNames;
    // Items that act on the studio screen: enabled only while it is shown, so that no key of them
    // changes it unseen from the live view.
    QList<QPointer<QAction>> items;
    const auto screenItem = [&](const QString& title, const QString& request, Qt::Key key) {
        QAction* item = menu->addAction(title, poster(request));
        item->setShortcut(QKeySequence(Qt::CTRL | key));
        item->setEnabled(false);
        items << item;
    };
    screenItem(QMenu::tr("Toggle Command Palette"), Names::toggleCommandPalette, Qt::Key_K);
    menu->addAction(QMenu::tr("Open Studio Workspace…"), poster(openStudioWorkspace));
    menu->addSeparator();
    screenItem(QMenu::tr("Toggle Tools Panel"), Names::toggleLeftPanel, Qt::Key_1);
    screenItem(QMenu::tr("Toggle Properties Panel"), Names::toggleRightPanel, Qt::Key_2);
    menu->addSeparator();
    const std::pair<QString, Qt::Key> tools[] {{QMenu::tr("Select Tool"), Qt::Key_V},
        {QMenu::tr("LED Wall Tool"), Qt::Key_L}, {QMenu::tr("Camera Tool"), Qt::Key_C}};
    for (const auto& [title, key] : tools) {
        const QString letter = QKeySequence(key).toString().toLower();
        QAction* item = menu->addAction(title, [letter] {
            platform::NotificationCenter::shared().post(chooseStudioTool, nullptr, {{keyKey, letter}});
        });
        item->setShortcut(QKeySequence(key));
        // Shown as the screen's key; it is the screen that takes the key.
        item->setShortcutContext(Qt::WidgetShortcut);
        item->setEnabled(false);
        items << item;
    }
    // The subscription goes with the menu.
    auto shown = std::make_shared<platform::Subscription>(platform::NotificationCenter::shared().addObserver(
        studioScreenShown, [items](const platform::Notification& notification) {
            for (const auto& item : items) {
                if (item)
                    item->setEnabled(notification.userInfo.value(shownKey).toBool());
            }
        }));
    QObject::connect(menu, &QObject::destroyed, [shown] {});
    return menu;
}

} // namespace tessaroy::views
