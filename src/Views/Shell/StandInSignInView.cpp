/*
 * Drives a browser sign-in from two buttons and an error label. A click on the sign-in button
 * starts a coroutine that waits for the manager's result; "Cancel" only asks the manager to stop,
 * and the buttons go back to their idle state when that wait ends. A success changes nothing more
 * here.
 */
#include "Views/Shell/StandInSignInView.h"

#include "Account/AuthenticationManager.h"
#include "App/UserFriendlyError.h"
#include "Platform/Ui/FontRole.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

StandInSignInView::StandInSignInView(account::AuthenticationManager& authManager, QWidget* parent)
    : QWidget(parent)
    , m_authManager(authManager)
{
    setObjectName(QStringLiteral("signIn"));
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    auto* title = new QLabel(QStringLiteral("Sign in to Tessaroy"));
    title->setFont(platform::font(platform::FontRole::title));
    column->addWidget(title, 0, Qt::AlignHCenter);
    m_signIn = new QPushButton(QStringLiteral("Continue with Google"));
    m_signIn->setObjectName(QStringLiteral("signInWithGoogle"));
    column->addWidget(m_signIn, 0, Qt::AlignHCenter);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancelSignIn"));
    m_cancel->hide();
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("signInError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    column->addWidget(m_error);
    column->addStretch();
    connect(m_signIn, &QPushButton::clicked, this, &StandInSignInView::signIn);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_authManager.cancelSignIn(); });
}

void StandInSignInView::signIn()
{
    m_error->clear();
    m_signIn->setEnabled(false);
    m_cancel->show();
    // The view may be deleted while the sign-in is awaited, so it comes in as a QPointer and is
    // tested before a member is touched. The lambda takes parameters instead of captures because
    // the lambda object is a temporary: its captures would be gone when the coroutine resumes,
    // while self lives in the coroutine's own frame.
    [](QPointer<StandInSignInView> self, account::AuthenticationManager& auth) -> QCoro::Task<void> {
        const auto result = co_await auth.signInWithGoogle();
        if (!self)
            co_return;
        self->m_signIn->setEnabled(true);
        self->m_cancel->hide();
        if (!result)
            self->m_error->setText(app::UserFriendlyError::fullMessage(result.error().errorDescription()));
    }(this, m_authManager);
}

} // namespace tessaroy::views
