/*
 * Lays out a vertically centred column of symbol, title, message and two buttons, and ties each
 * button to the action passed to the constructor. The message lives only in its label, which
 * message() reads and setMessage() overwrites, so the text can change while the view stays up.
 */
#include "Views/Main/ProductionInitializationFailureView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

ProductionInitializationFailureView::ProductionInitializationFailureView(
    const QString& message, std::function<void()> onRetry, std::function<void()> onSupport, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productionInitializationFailureView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    // Equal stretches above and below the column keep it in the middle at any window height.
    outer->addStretch();
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    outer->addLayout(column);
    outer->addStretch();

    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("failureSymbol"));
    // The symbol is drawn for this widget's device pixel ratio, so it stays sharp on a scaled
    // display.
    symbol->setPixmap(platform::SymbolIcon::tinted("exclamationmark.triangle.fill", QSize(36, 36),
        TahoeDesign::SystemColors::orange, devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* title = new QLabel(tr("Tessaroy Couldn’t Start"));
    title->setObjectName(QStringLiteral("failureTitle"));
    QFont titleFont = platform::font(platform::FontRole::title2);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    texts->addWidget(title, 0, Qt::AlignHCenter);
    m_message = new QLabel(message);
    m_message->setObjectName(QStringLiteral("failureMessage"));
    // Keeps a reason that happens to contain markup, such as a path or an error with angle
    // brackets, from being read as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMaximumWidth(480);
    m_message->setFont(platform::font(platform::FontRole::body));
    // A QLabel paints its text in the WindowText role, so the placeholder colour is copied into
    // that role to set the message off from the title. Only this label's palette changes.
    QPalette secondary = m_message->palette();
    secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
    m_message->setPalette(secondary);
    texts->addWidget(m_message, 0, Qt::AlignHCenter);
    column->addLayout(texts);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    m_retry = new QPushButton(tr("Retry"));
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setDefault(true);
    m_support = new QPushButton(tr("Contact Support"));
    m_support->setObjectName(QStringLiteral("contactSupportButton"));
    buttons->addWidget(m_retry);
    buttons->addWidget(m_support);
    buttons->addStretch();
    column->addLayout(buttons);

    // Each action is moved into its button's lambda and lives as long as the connection. Calling
    // an empty std::function throws, so a missing action makes the click do nothing. The same
    // holds for the support button.
    connect(m_retry, &QPushButton::clicked, this, [action = std::move(onRetry)] {
        if (action)
            action();
    });
    connect(m_support, &QPushButton::clicked, this, [action = std::move(onSupport)] {
        if (action)
            action();
    });
}

QString ProductionInitializationFailureView::message() const
{
    return m_message->text();
}

void ProductionInitializationFailureView::setMessage(const QString& message)
{
    m_message->setText(message);
}

} // namespace tessaroy::views
