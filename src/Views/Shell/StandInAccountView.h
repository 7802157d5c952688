// Stands in for the account screen until the account views arrive: who is signed in, and
// "Sign Out". Shown by the Account window. Main thread only; the session must outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QLabel;

namespace tessaroy::account {
class AuthenticationManager;
}

namespace tessaroy::views {

class StandInAccountView : public QWidget {
    Q_OBJECT
public:
    explicit StandInAccountView(account::AuthenticationManager& authManager, QWidget* parent = nullptr);

private:
    void refresh();

    account::AuthenticationManager& m_authManager;
    platform::SubscriptionBag m_subscriptions;
    QLabel* m_user;
};

} // namespace tessaroy::views
