#include "Views/Monitor/EffectDropHighlight.h"

#include "Views/Monitor/BusEffectTarget.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tessaroy::views {

EffectDropHighlight::EffectDropHighlight(QWidget* parent)
    : QWidget(parent)
    , text_(new QLabel(BusEffectTarget::dropEffectText, this))
{
    setObjectName(QStringLiteral("dropHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    auto* wand = new QLabel(this);
    wand->setObjectName(QStringLiteral("dropHighlightSymbol"));
    const int side = platform::font(platform::FontRole::title).pixelSize();
    wand->setPixmap(
        platform::SymbolIcon::tinted("wand.and.stars", QSize(side, side), Qt::white, devicePixelRatioF()));
    wand->setAlignment(Qt::AlignCenter);
    QFont bold = platform::font(platform::FontRole::caption);
    bold.setWeight(QFont::Bold);
    text_->setFont(bold);
    text_->setAlignment(Qt::AlignCenter);
    text_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    column->addWidget(wand);
    column->addWidget(text_);
    column->addStretch();
    hide();
}

void EffectDropHighlight::cover()
{
    if (QWidget* host = parentWidget())
        setGeometry(host->rect());
    raise();
}

void EffectDropHighlight::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, veilOpacity));
}

} // namespace tessaroy::views
