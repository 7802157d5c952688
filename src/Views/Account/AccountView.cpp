/*
 * Shows the signed-in user's ID and email with a sign-out button. The constructor builds the rows
 * through addRow, keeps the two value labels and subscribes to the manager's properties; from then
 * on refresh rewrites both labels whenever either property changes.
 */
#include "Views/Account/AccountView.h"

#include "Views/Style/TahoeDesign.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Values are data, shown verbatim; the fallback is no translatable text either.
QString valueOrFallback(const std::optional<QString>& value)
{
    // Only an absent value gets the fallback; a present but empty string is shown as empty.
    return value ? *value : QStringLiteral("Not available");
}

} // namespace

AccountView::AccountView(account::AuthenticationManager& authManager, QWidget* parent)
    : QWidget(parent)
    , m_authManager(authManager)
{
    setObjectName(QStringLiteral("accountView"));
    setWindowTitle(tr("Account"));
    auto* form = new QVBoxLayout(this);

    auto* account = new QGroupBox(tr("Account"));
    account->setObjectName(QStringLiteral("accountSection"));
    // Installs itself as the group box's layout, where addRow later looks for it.
    new QVBoxLayout(account);
    m_userID = addRow(account, tr("Tessaroy ID"), "accountUserIDValue");
    m_email = addRow(account, tr("Email"), "accountEmailValue");
    form->addWidget(account);

    auto* actions = new QGroupBox(tr("Actions"));
    actions->setObjectName(QStringLiteral("actionsSection"));
    auto* actionButtons = new QVBoxLayout(actions);
    actionButtons->setSpacing(12);
    auto* signOut = new QPushButton(tr("Sign Out"));
    signOut->setObjectName(QStringLiteral("signOutButton"));
    QPalette red = signOut->palette();
    red.setColor(QPalette::ButtonText, TahoeDesign::SystemColors::red);
    signOut->setPalette(red);
    actionButtons->addWidget(signOut, 0, Qt::AlignHCenter);
    form->addWidget(actions);
    form->addStretch();

    // The click changes nothing in the view itself; the labels follow once the manager's
    // properties report a change.
    connect(signOut, &QPushButton::clicked, this, [this] { m_authManager.signOut(); });
    m_subscriptions += m_authManager.userID.didChange.connect(this, [this](const auto&) { refresh(); });
    m_subscriptions += m_authManager.currentUser.didChange.connect(this, [this](const auto&) { refresh(); });
    // Fills the labels with the current values; it must come after both addRow calls, which set
    // the pointers it uses.
    refresh();
}

QLabel* AccountView::addRow(QWidget* section, const QString& label, const char* valueObjectName)
{
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(label);
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name);
    row->addStretch();
    auto* value = new QLabel;
    value->setObjectName(QString::fromLatin1(valueObjectName));
    // Plain text keeps Qt from reading markup in account data, so a value such as "<b>a</b>"
    // appears literally.
    value->setTextFormat(Qt::PlainText);
    value->setForegroundRole(QPalette::PlaceholderText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(value);
    // The cast is unchecked, so a section passed in must already have a QVBoxLayout.
    static_cast<QVBoxLayout*>(section->layout())->addLayout(row);
    return value;
}

void AccountView::refresh()
{
    m_userID->setText(valueOrFallback(m_authManager.userID.get()));
    const auto& user = m_authManager.currentUser.get();
    m_email->setText(valueOrFallback(user ? std::optional<QString>(user->email) : std::nullopt));
}

} // namespace tessaroy::views
