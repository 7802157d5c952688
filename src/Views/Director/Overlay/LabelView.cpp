/*
 * Measures and paints a one-line caption on a plate whose size follows from its content. `text()`
 * feeds both `size()` and `paint()`, and `paint()` takes its plate from `size()`, so font, padding
 * and star spacing must stay the same in both.
 */
#include "Views/Director/Overlay/LabelView.h"

#include "Views/Director/DirectorPercent.h"
#include "Views/Director/Overlay/OverlayDrawing.h"
#include "Views/Style/TahoeDesign.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace tessaroy::views {

namespace {

constexpr qreal labelStarSize = 8;
constexpr qreal labelSpacing = 4;
constexpr qreal labelPaddingX = 6;
constexpr qreal labelPaddingY = 2;

} // namespace

LabelView::LabelView(std::optional<QString> label, std::optional<float> confidence, QColor color, bool isPrimary)
    : label_(std::move(label))
    , confidence_(confidence)
    , color_(color)
    , isPrimary_(isPrimary)
{
}

QString LabelView::text() const
{
    QStringList parts;
    if (label_)
        parts << *label_;
    if (confidence_)
        parts << truncatedPercentText(*confidence_);
    return parts.join(u' ');
}

// The gap after the star counts only when text follows. With text 40 wide, a primary caption is 40
// + 8 + 4 + 12 = 64 wide; with the star alone it is 8 + 12 = 20.
QSizeF LabelView::size() const
{
    const QFontMetricsF metrics(overlay::font(10, QFont::Medium));
    const QString shown = text();
    qreal width = shown.isEmpty() ? 0 : metrics.horizontalAdvance(shown);
    if (isPrimary_)
        width += labelStarSize + (shown.isEmpty() ? 0 : labelSpacing);
    // The star sets the height only where it is taller than the font's line.
    const qreal height = std::max(metrics.height(), isPrimary_ ? labelStarSize : 0.0);
    return {width + 2 * labelPaddingX, height + 2 * labelPaddingY};
}

void LabelView::paint(QPainter& painter, QPointF centre) const
{
    const QSizeF extent = size();
    // The plate is laid out around `centre`, so a longer caption grows equally to both sides.
    const QRectF plate(centre - QPointF(extent.width() / 2, extent.height() / 2), extent);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    overlay::paintPlate(painter, plate, TahoeDesign::withOpacity(color_, 0.8));
    qreal x = plate.left() + labelPaddingX;
    if (isPrimary_) {
        overlay::paintStar(painter, {x + labelStarSize / 2, plate.center().y()}, labelStarSize, Qt::white);
        // Text after a star starts 6 + 8 + 4 = 18 from the plate's left edge.
        x += labelStarSize + labelSpacing;
    }
    painter.setFont(overlay::font(10, QFont::Medium));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, plate.top(), plate.right() - x, plate.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    painter.restore();
}

} // namespace tessaroy::views
