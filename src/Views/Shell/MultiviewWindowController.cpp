/*
 * Keeps one top-level window alive for the process and swaps drawers in and out of it. show()
 * builds the window on first use, ends any earlier showing, then installs the new drawer and
 * callback. Closing by either route produces a close event, which the event filter turns into that
 * callback.
 */
#include "Views/Shell/MultiviewWindowController.h"

#include "Views/Shell/WindowGeometry.h"

#include <QEvent>
#include <QVBoxLayout>

namespace tessaroy::views {

MultiviewWindowController& MultiviewWindowController::shared()
{
    static MultiviewWindowController controller;
    return controller;
}

void MultiviewWindowController::show(QWidget* drawer, std::function<void()> windowClosed)
{
    if (!m_window) {
        m_window = new QWidget(nullptr, Qt::Window);
        m_window->setObjectName(QStringLiteral("multiviewWindow"));
        m_window->setWindowTitle(QStringLiteral("Multiview"));
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(16, 16, 16, 16);
        WindowGeometry::adopt(*m_window, QStringLiteral("multiview"), QRect(200, 200, 900, 500));
        m_window->installEventFilter(this);
    }
    // A window shown again for someone else: the earlier owner's showing ends here.
    if (m_windowClosed && m_window->isVisible())
        std::exchange(m_windowClosed, {})();
    // The same drawer shown again stays; only one it replaces goes.
    if (m_drawer != drawer)
        delete m_drawer;
    // The layout makes the window the drawer's parent, so the window owns it from here on.
    m_drawer = drawer;
    m_window->layout()->addWidget(drawer);
    // Stored only after the earlier owner's callback has run above, otherwise the new owner would
    // be told of a closing that was not its own.
    m_windowClosed = std::move(windowClosed);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void MultiviewWindowController::close()
{
    if (m_window)
        m_window->close();
}

bool MultiviewWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and passed on. The window is not set to delete itself on close,
    // so closing hides it with its drawer for the next show().
    if (watched == m_window && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

void MultiviewWindowController::windowWillClose()
{
    // The member is emptied before the call, so a callback that closes the window again cannot run
    // twice.
    if (m_windowClosed)
        std::exchange(m_windowClosed, {})();
}

} // namespace tessaroy::views
