// Stands in for the sign-in screen until the account views arrive: a browser sign-in button,
// Cancel while the browser is out, and the worded failure. The application's root shows it
// while nobody is signed in. Main thread only; the session must outlive it.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tessaroy::account {
class AuthenticationManager;
}

namespace tessaroy::views {

class StandInSignInView : public QWidget {
    Q_OBJECT
public:
    explicit StandInSignInView(account::AuthenticationManager& authManager, QWidget* parent = nullptr);

private:
    void signIn();

    account::AuthenticationManager& m_authManager;
    QPushButton* m_signIn;
    QPushButton* m_cancel;
    QLabel* m_error;
};

} // namespace tessaroy::views
