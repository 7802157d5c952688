// The top of the hub's sidebar: a green dot with "Signed In" and, once the account service has
// sent the user record, the user's e-mail address. Follows the shared AuthenticationManager,
// which it does not own. Main thread only.
#pragma once

#include "Platform/Observe/Subscription.h"

#include <QWidget>

class QLabel;

namespace tessaroy::account {
class AuthenticationManager;
}

namespace tessaroy::views {

class UserSection final : public QWidget {
    Q_OBJECT
public:
    explicit UserSection(account::AuthenticationManager& authManager, QWidget* parent = nullptr);

private:
    void showUser();

    account::AuthenticationManager& m_authManager;
    QLabel* m_email = nullptr;
    platform::Subscription m_subscription;
};

} // namespace tessaroy::views
