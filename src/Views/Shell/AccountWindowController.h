// The Account window: one at a time, 500 × 400, centred, showing the account screen for the
// session. A second show() brings the open window forward; once closed, the next show() builds
// a new one. Main thread only; the session must outlive the window.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tessaroy::account {
class AuthenticationManager;
}

namespace tessaroy::views {

class AccountWindowController {
public:
    AccountWindowController() = delete;

    static void show(account::AuthenticationManager& authManager);
    // The open window, if any.
    static QWidget* window();

private:
    static QPointer<QWidget> s_window;
};

} // namespace tessaroy::views
