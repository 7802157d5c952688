#include "Views/Account/SignInView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr int optionsWidth = 280;

QLabel* signInSecondaryLabel(const QString& text, platform::FontRole role)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::font(role));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// The symbol drawn in one colour, as the header shows it.
QPixmap tintedSymbol(const char* symbol, int sizePixels, const QColor& colour)
{
    QPixmap pixmap = platform::SymbolIcon::icon(symbol).pixmap(sizePixels, sizePixels);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}

QFrame* signInDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::PlaceholderText);
    return line;
}

} // namespace

SignInView::SignInView(
    account::AuthenticationManager& authManager, ErrorWording errorWording, QWidget* parent)
    : QWidget(parent)
    , m_authManager(authManager)
    , m_errorWording(std::move(errorWording))
{
    setObjectName(QStringLiteral("signInView"));
    auto* content = new QVBoxLayout(this);
    content->setSpacing(30);
    content->setContentsMargins(40, 40, 40, 40);
    content->addStretch();

    auto* header = new QVBoxLayout;
    header->setSpacing(16);
    auto* symbol = new QLabel;
    symbol->setPixmap(tintedSymbol("video.fill", 60, TahoeDesign::SystemColors::blue));
    header->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("Tessaroy"));
    title->setObjectName(QStringLiteral("signInTitle"));
    QFont titleFont = platform::font(platform::FontRole::largeTitle);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title, 0, Qt::AlignHCenter);
    header->addWidget(
        signInSecondaryLabel(tr("Professional Live Video Production"), platform::FontRole::headline));
    content->addLayout(header);
    // A session the account service ended says so, rather than leaving the user to wonder.
    if (const auto& ended = m_authManager.sessionEndedMessage.get()) {
        auto* notice = signInSecondaryLabel(*ended, platform::FontRole::headline);
        notice->setObjectName(QStringLiteral("sessionEndedNotice"));
        notice->setForegroundRole(QPalette::WindowText);
        content->addWidget(notice);
    }
    content->addStretch();

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("signInOptions"));
    options->setMaximumWidth(optionsWidth);
    options->setMinimumWidth(optionsWidth);
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_googleButton
        = addSignInButton(options, "signInWithGoogleButton", tr("Sign in with Google"), "g.circle.fill",
            QStringLiteral("background: white; color: palette(text); border: 1px solid %1;")
                .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3).name(QColor::HexArgb)));
    m_appleButton = addSignInButton(options, "signInWithAppleButton", tr("Sign in with Apple"), "apple.logo",
        QStringLiteral("background: black; color: white; border: none;"));
    // Theme symbols are drawn dark; on black the symbol takes the white of the text.
    m_appleButton->setIcon(QIcon(tintedSymbol("apple.logo", 32, Qt::white)));
    auto* separator = new QHBoxLayout;
    separator->setContentsMargins(0, 4, 0, 4);
    separator->addWidget(signInDivider(), 1);
    auto* orLabel = signInSecondaryLabel(tr("or"), platform::FontRole::caption);
    orLabel->setContentsMargins(8, 0, 8, 0);
    separator->addWidget(orLabel);
    separator->addWidget(signInDivider(), 1);
    column->addLayout(separator);
    m_browserButton = addSignInButton(options, "signInViaBrowserButton", tr("Sign in via Browser"), "safari",
        QStringLiteral("background: %1; color: palette(text); border: none;")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    column->addWidget(
        signInSecondaryLabel(tr("Use browser if you have issues signing in"), platform::FontRole::caption));
    content->addWidget(options, 0, Qt::AlignHCenter);

    // A browser gives no cancel signal: while it has the user, Cancel ends the wait.
    m_progress = new QWidget;
    m_progress->setObjectName(QStringLiteral("signingInIndicator"));
    auto* progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(60);
    progressRow->addWidget(spinner);
    progressRow->addWidget(new QLabel(tr("Signing in...")));
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelSignInButton"));
    progressRow->addWidget(cancel);
    m_progress->hide();
    content->addWidget(m_progress, 0, Qt::AlignHCenter);
    content->addStretch();

    auto* footer = new QVBoxLayout;
    footer->setSpacing(8);
    footer->addWidget(signInSecondaryLabel(
        tr("Need help signing in or managing your account?"), platform::FontRole::caption));
    auto* support = new QPushButton(tr("Contact Support"));
    support->setObjectName(QStringLiteral("contactSupportButton"));
    support->setFont(platform::font(platform::FontRole::caption));
    footer->addWidget(support, 0, Qt::AlignHCenter);
    content->addLayout(footer);

    connect(
        m_googleButton, &QPushButton::clicked, this, [this] { signInWith(account::SignInProvider::google); });
    connect(
        m_appleButton, &QPushButton::clicked, this, [this] { signInWith(account::SignInProvider::apple); });
    connect(m_browserButton, &QPushButton::clicked, this, &SignInView::signInViaBrowser);
    connect(cancel, &QPushButton::clicked, this, [this] { m_authManager.cancelSignIn(); });
    connect(support, &QPushButton::clicked, this, [this] { m_authManager.openSupportPage(); });
}

QPushButton* SignInView::addSignInButton(
    QWidget* column, const char* objectName, const QString& title, const char* symbol, const QString& style)
{
    auto* button = new QPushButton(platform::SymbolIcon::icon(symbol), title);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: 8px; padding: 8px; }"
                                         "QPushButton:disabled { color: palette(placeholder-text); }")
                              .arg(style));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->layout()->addWidget(button);
    return button;
}

void SignInView::signInWith(account::SignInProvider provider)
{
    if (m_isLoading)
        return;
    setLoading(true);
    m_errorMessage.reset();
    [](QPointer<SignInView> self, account::AuthenticationManager& authManager,
        account::SignInProvider provider) -> QCoro::Task<void> {
        const auto signIn = provider == account::SignInProvider::google
            ? &account::AuthenticationManager::signInWithGoogle
            : &account::AuthenticationManager::signInWithApple;
        const auto result = co_await (authManager.*signIn)();
        if (!self)
            co_return;
        if (!result)
            self->showFailure(result.error().errorDescription());
        self->setLoading(false);
    }(this, m_authManager, provider);
}

void SignInView::signInViaBrowser()
{
    // Nothing waits on screen: the sign-in finishes in the browser and comes back as a link; only
    // its failure shows here. A second press starts afresh and ends the first as cancelled.
    [](QPointer<SignInView> self, account::AuthenticationManager& authManager) -> QCoro::Task<void> {
        const auto result = co_await authManager.signInWithBrowser();
        if (self && !result && result.error().kind != account::OAuthError::Kind::userCancelled)
            self->showFailure(result.error().errorDescription());
    }(this, m_authManager);
}

void SignInView::setLoading(bool loading)
{
    m_isLoading = loading;
    m_progress->setVisible(loading);
    for (QPushButton* button : {m_googleButton, m_appleButton, m_browserButton})
        button->setEnabled(!loading);
}

void SignInView::showFailure(const QString& errorDescription)
{
    m_errorMessage = m_errorWording ? m_errorWording(errorDescription) : errorDescription;
    if (!m_alert) {
        m_alert = new QMessageBox(QMessageBox::Warning, tr("Sign In Error"), {}, QMessageBox::Ok, this);
        m_alert->setObjectName(QStringLiteral("signInErrorAlert"));
        m_alert->setTextFormat(Qt::PlainText);
    }
    m_alert->setText(m_errorMessage.value_or(tr("An unknown error occurred")));
    m_alert->open();
}

} // namespace tessaroy::views
