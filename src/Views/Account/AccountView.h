// The content of the Account window: which account is signed in (its id and e-mail address, or
// "Not available") and Sign Out. Keeps no data of its own; every value is read from the shared
// AuthenticationManager, which it does not own, and follows its changes. Main thread only.
#pragma once

#include "Account/AuthenticationManager.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QLabel;

namespace tessaroy::views {

class AccountView : public QWidget {
    Q_OBJECT
public:
    explicit AccountView(account::AuthenticationManager& authManager, QWidget* parent = nullptr);

private:
    QLabel* addRow(QWidget* section, const QString& label, const char* valueObjectName);
    void refresh();

    account::AuthenticationManager& m_authManager;
    QLabel* m_userID = nullptr;
    QLabel* m_email = nullptr;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
