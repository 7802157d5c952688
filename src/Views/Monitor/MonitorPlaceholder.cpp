/*
 * Builds the symbol and text labels once, in a vertically centred column, and afterwards only
 * refills them. setContent keeps the last content so that an unchanged one costs no restyling, and
 * drawSymbol works from that stored copy, which therefore has to be set first.
 */
#include "Views/Monitor/MonitorPlaceholder.h"

#include "Platform/Ui/SymbolIcon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

MonitorPlaceholder::MonitorPlaceholder(QWidget* parent)
    : QWidget(parent)
    , symbol_(new QLabel(this))
    , text_(new QLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    symbol_->setAlignment(Qt::AlignCenter);
    text_->setObjectName(QStringLiteral("monitorPlaceholderText"));
    text_->setAlignment(Qt::AlignCenter);
    // Left to guess, QLabel would render a name such as "<b>Cam</b>" as markup.
    text_->setTextFormat(Qt::PlainText);
    // A long name is cut at the monitor's edge instead of widening it.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(symbol_);
    column->addWidget(text_);
    column->addStretch();
    // Matches the initial content, whose symbol name is empty: setting equal content returns early
    // and would not hide the label.
    symbol_->hide();
}

void MonitorPlaceholder::setContent(const Content& content)
{
    if (content == content_)
        return;
    content_ = content;
    static_cast<QVBoxLayout*>(layout())->setSpacing(content.spacing);
    text_->setText(content.text);
    text_->setFont(platform::font(content.textRole));
    // HexArgb keeps the alpha: half-transparent white becomes "#80ffffff".
    text_->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(content.colour.name(QColor::HexArgb)));
    drawSymbol();
}

void MonitorPlaceholder::drawSymbol()
{
    symbol_->setVisible(!content_.symbolName.isEmpty());
    if (content_.symbolName.isEmpty())
        return;
    const int side = content_.symbolSidePixels;
    symbol_->setPixmap(platform::SymbolIcon::tinted(
        content_.symbolName.toStdString(), QSize(side, side), content_.colour, devicePixelRatioF()));
}

} // namespace tessaroy::views
