#include "App/MainWindow.h"

#include "Views/Shell/WindowGeometry.h"

#include <QCloseEvent>

namespace tessaroy::app {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Tessaroy"));
    // Until the sign-in screen exists, an empty root keeps its place and its size.
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("root"));
    setRoot(placeholder, signInMinimumSize);
    // The first time it fills the screen: a production needs the room.
    views::WindowGeometry::adopt(
        *this, QStringLiteral("main"), views::WindowGeometry::primaryAvailableArea());
}

void MainWindow::setRoot(QWidget* root, QSize minimumSize)
{
    setCentralWidget(root);
    setMinimumSize(minimumSize);
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}

} // namespace tessaroy::app
