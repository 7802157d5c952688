/*
 * Draws one symbol above its caption and recolours both whenever showStatus is called. The
 * constructor builds the two labels and ends with an inactive status, so colour, tooltip and
 * accessible texts are set before the first report arrives.
 */
#include "Views/OutputMapping/OutputStatusIndicator.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

OutputStatusIndicator::OutputStatusIndicator(const char* symbolName, const QString& label, QWidget* parent)
    : QWidget(parent)
{
    // The label makes the name distinct: "OSC" gives outputStatusIndicatorOSC.
    setObjectName(QStringLiteral("outputStatusIndicator") + label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    symbol_ = panelSymbol(symbolName, 18);
    label_ = new QLabel(label);
    label_->setFont(platform::font(platform::FontRole::caption2));
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addWidget(label_, 0, Qt::AlignHCenter);
    showStatus(false);
}

void OutputStatusIndicator::showStatus(bool isActive, const QString& note)
{
    active_ = isActive;
    const QColor colour = isActive ? readableTextColor(TahoeDesign::SystemColors::green, palette())
                                   : secondaryTextColor(palette());
    // Symbol and word in one colour, the symbol at the caption size.
    const int side = QFontMetrics(platform::font(platform::FontRole::caption)).height();
    // The symbol is drawn anew on each call, since the tint is part of the pixmap. Its name is
    // read back from the label's property, and the device pixel ratio is passed along for
    // high-density screens.
    symbol_->setPixmap(platform::SymbolIcon::tinted(symbol_->property("symbolName").toString().toStdString(),
        QSize(side, side), colour, devicePixelRatioF()));
    label_->setStyleSheet(colorStyle(colour));
    setToolTip(note);
    // Colour alone says nothing to a screen reader, so the state is spelled out in the name. An
    // empty note clears the tooltip and description left by an earlier call.
    setAccessibleName(label_->text() + (isActive ? tr(": active") : tr(": inactive")));
    setAccessibleDescription(note);
}

} // namespace tessaroy::views
