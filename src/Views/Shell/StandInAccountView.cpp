/*
 * Shows the session's current user and passes a click on "Sign Out" to the authentication manager.
 * The click touches no label itself: the text is rewritten once currentUser reports a change.
 */
#include "Views/Shell/StandInAccountView.h"

#include "Account/AuthenticationManager.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

StandInAccountView::StandInAccountView(account::AuthenticationManager& authManager, QWidget* parent)
    : QWidget(parent)
    , m_authManager(authManager)
{
    setObjectName(QStringLiteral("account"));
    auto* column = new QVBoxLayout(this);
    m_user = new QLabel;
    m_user->setObjectName(QStringLiteral("accountUser"));
    m_user->setTextFormat(Qt::PlainText);
    column->addWidget(m_user);
    auto* signOut = new QPushButton(QStringLiteral("Sign Out"));
    signOut->setObjectName(QStringLiteral("signOut"));
    column->addWidget(signOut, 0, Qt::AlignLeft);
    column->addStretch();
    connect(signOut, &QPushButton::clicked, this, [this] { m_authManager.signOut(); });
    // The handler ignores the value it is handed and lets refresh read currentUser, so the first
    // fill below and later changes take the same path. m_user has to exist before either runs.
    m_subscriptions += m_authManager.currentUser.didChange.connect(this, [this](const auto&) { refresh(); });
    refresh();
}

void StandInAccountView::refresh()
{
    const auto& user = m_authManager.currentUser.get();
    m_user->setText(user ? user->email : QStringLiteral("Not signed in"));
}

} // namespace tessaroy::views
