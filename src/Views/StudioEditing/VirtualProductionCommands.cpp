#include "Views/StudioEditing/VirtualProductionCommands.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <QMenu>
#include <QMenuBar>

namespace tessaroy::views {

QMenu* VirtualProductionCommands::addTo(QMenuBar& menuBar)
{
    QMenu* menu = menuBar.addMenu(QMenu::tr("Virtual Studio"));
    menu->setObjectName(QStringLiteral("virtualStudioMenu"));
    const auto poster
        = [](const QString& name) { return [name] { platform::NotificationCenter::shared().post(name); }; };
    namespace Names = platform::NotificationNames;
    menu->addAction(QMenu::tr("Toggle Command Palette"), poster(Names::toggleCommandPalette))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    menu->addAction(QMenu::tr("Open Studio Workspace…"), poster(openStudioWorkspace));
    menu->addSeparator();
    menu->addAction(QMenu::tr("Toggle Tools Panel"), poster(Names::toggleLeftPanel))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    menu->addAction(QMenu::tr("Toggle Properties Panel"), poster(Names::toggleRightPanel))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    menu->addSeparator();
    const std::pair<QString, QKeySequence> tools[] {
        {QMenu::tr("Select Tool"), QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {QMenu::tr("LED Wall Tool"), QKeySequence(Qt::CTRL | Qt::Key_L)},
        {QMenu::tr("Camera Tool"), QKeySequence(Qt::CTRL | Qt::Key_C)}};
    for (const auto& [title, shortcut] : tools) {
        QAction* item = menu->addAction(title);
        item->setShortcut(shortcut);
        item->setEnabled(false);
    }
    return menu;
}

} // namespace tessaroy::views
