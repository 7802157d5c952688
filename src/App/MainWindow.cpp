#include "App/MainWindow.h"

#include "Platform/Runtime/RunAfterPause.h"
#include "Views/Shell/WindowGeometry.h"

#include <QCloseEvent>
#include <QStackedLayout>
#include <QStackedWidget>

namespace tessaroy::app {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Tessaroy"));
    m_roots = new QStackedWidget;
    m_roots->setObjectName(QStringLiteral("roots"));
    // A replaced root stays under the new one until it is deleted: hiding it at once told its whole tree
    // so in the turn that made the next root.
    static_cast<QStackedLayout*>(m_roots->layout())->setStackingMode(QStackedLayout::StackAll);
    setCentralWidget(m_roots);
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
    QWidget* previous = m_roots->currentWidget();
    // Opaque, so that nothing of the root it covers shows through or is drawn.
    root->setAutoFillBackground(true);
    m_roots->addWidget(root);
    m_roots->setCurrentWidget(root);
    setMinimumSize(minimumSize);
    // Covered now, deleted once the new root has been made and drawn: a root of a large project takes
    // a while to go, and so does the first picture of the next one.
    if (previous)
        deleteAfterPauses(previous, retirementPauses);
}

void MainWindow::deleteAfterPauses(QPointer<QWidget> previous, int pauses)
{
    if (pauses == 0) {
        delete previous;
        return;
    }
    platform::runAfterPause(
        this, retirementPause, [this, previous, pauses] { deleteAfterPauses(previous, pauses - 1); });
}

QWidget* MainWindow::root() const
{
    return m_roots->currentWidget();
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
