/*
 * Builds a toast's banner once from the notification and paints the card behind it. The
 * constructor lays out a symbol, a column of text and a close button as child widgets; nothing
 * updates them later, so another notification needs another view. The kept copy of the
 * notification gives paintEvent the kind for the border's colour. A click on the close button only
 * calls the callback it was given: the view neither hides nor deletes itself.
 */
#include "Views/Shell/ToastView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

ToastView::ToastView(const ToastNotification& toast, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_toast(toast)
{
    setObjectName(QStringLiteral("toast"));
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);

    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("toastSymbol"));
    const int symbolSide = platform::font(platform::FontRole::title3).pixelSize();
    symbol->setPixmap(platform::SymbolIcon::tinted(
        icon(toast.type), QSize(symbolSide, symbolSide), color(toast.type), devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    auto* title = new QLabel(toast.title);
    title->setObjectName(QStringLiteral("toastTitle"));
    title->setFont(platform::font(platform::FontRole::headline));
    // Plain text shows any markup in a title literally; QLabel would otherwise detect and render
    // it as rich text.
    title->setTextFormat(Qt::PlainText);
    lines->addWidget(title);
    if (toast.message) {
        auto* message = new QLabel(*toast.message);
        message->setObjectName(QStringLiteral("toastMessage"));
        message->setFont(platform::font(platform::FontRole::subheadline));
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        // Two lines at most.
        message->setMaximumHeight(message->fontMetrics().lineSpacing() * 2);
        message->setForegroundRole(QPalette::PlaceholderText);
        lines->addWidget(message);
    }
    // The stretch gives the text all the spare width, which keeps the close button at the right
    // edge.
    row->addLayout(lines, 1);

    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("toastClose"));
    const int closeSide = platform::font(platform::FontRole::caption).pixelSize();
    close->setIconSize(QSize(closeSide, closeSide));
    close->setIcon(QIcon(platform::SymbolIcon::tinted(
        "xmark", close->iconSize(), palette().color(QPalette::PlaceholderText), devicePixelRatioF())));
    close->setAutoRaise(true);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    // The callback must not be empty: calling an empty std::function throws.
    connect(close, &QToolButton::clicked, this, [onDismiss = std::move(onDismiss)] { onDismiss(); });
    row->addWidget(close, 0, Qt::AlignVCenter);
}

void ToastView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is smaller than the widget, leaving a margin for the shadow, widest at the bottom:
    // a 300 by 80 widget gets a 284 by 64 card at (8, 4). The shadow is painted first so that the
    // card covers its middle.
    const QRectF shape = QRectF(rect()).adjusted(8, 4, -8, -12);
    paintShadow(painter, shape, 12, {TahoeDesign::withOpacity(Qt::black, 0.1), 10, 0, 4});
    painter.setBrush(palette().color(QPalette::Base));
    painter.setPen(QPen(TahoeDesign::withOpacity(color(m_toast.type), 0.3), 1));
    painter.drawRoundedRect(shape, 12, 12);
}

} // namespace tessaroy::views
