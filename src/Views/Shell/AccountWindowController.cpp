/*
 * Keeps at most one account window tracked: show() brings the existing one forward or builds,
 * places and shows a new one. The static s_window is the only state.
 */
#include "Views/Shell/AccountWindowController.h"

#include "Views/Account/AccountView.h"
#include "Views/Shell/WindowGeometry.h"

#include <QVBoxLayout>

namespace tessaroy::views {

// A QPointer turns null when its widget is deleted, so show() builds afresh after that.
QPointer<QWidget> AccountWindowController::s_window;

QWidget* AccountWindowController::window()
{
    return s_window;
}

void AccountWindowController::show(account::AuthenticationManager& authManager)
{
    // The authManager passed in is used only when a window is built; an open one keeps its view.
    if (s_window) {
        s_window->raise();
        s_window->activateWindow();
        return;
    }
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("accountWindow"));
    window->setWindowTitle(QStringLiteral("Account"));
    // Closing releases the window, its view and the controller's hold on it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new AccountView(authManager);
    view->setMinimumSize(500, 400);
    layout->addWidget(view);
    WindowGeometry::adopt(*window, QStringLiteral("account"), QSize(500, 400));
    s_window = window;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tessaroy::views
