/*
 * Lays out a fixed status line above an e-mail label that tracks the manager's currentUser. The
 * constructor subscribes to changes and fills the label once, and both paths go through showUser,
 * which reads the current value afresh. The manager is held by reference and so has to outlive
 * this widget.
 */
#include "Views/Hub/UserSection.h"

#include "Account/AuthenticationManager.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessaroy::views {

UserSection::UserSection(account::AuthenticationManager& authManager, QWidget* parent)
    : QWidget(parent)
    , m_authManager(authManager)
{
    setObjectName(QStringLiteral("userSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* status = new QHBoxLayout;
    auto* dot = new QLabel;
    dot->setFixedSize(8, 8);
    // A radius of half the 8-pixel side turns the square label into a circle.
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 4px;").arg(TahoeDesign::SystemColors::green.name()));
    status->addWidget(dot);
    status->addWidget(
        HubLabel::make(tr("Signed In"), platform::FontRole::caption, HubLabel::Colour::secondary));
    status->addStretch();
    column->addLayout(status);
    m_email = HubLabel::make({}, platform::FontRole::subheadline, HubLabel::Colour::primary, QFont::Medium);
    m_email->setObjectName(QStringLiteral("userEmail"));
    // One line: a long address is cut rather than widening the sidebar.
    m_email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_email);
    m_subscription = m_authManager.currentUser.didChange.connect(this, [this](const auto&) { showUser(); });
    // Shows a user who is already known, without waiting for a change.
    showUser();
}

void UserSection::showUser()
{
    const auto& user = m_authManager.currentUser.get();
    m_email->setText(user ? user->email : QString());
    // With no user the label is hidden, so it takes no line in the column.
    m_email->setVisible(user.has_value());
}

} // namespace tessaroy::views
