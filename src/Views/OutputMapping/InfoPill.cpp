/*
 * Measures and paints one title-and-value pill. The size and the drawing both measure the texts
 * with the same two fonts, so the frame fits what is drawn into it, and a change to a font or a
 * gap must reach both. The painter's state is saved and restored around the drawing, and the
 * returned frame lets the caller place the next pill.
 */
#include "Views/OutputMapping/InfoPill.h"

#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessaroy::views {

QFont InfoPill::titleFont()
{
    return platform::font(platform::FontRole::caption2);
}

QFont InfoPill::valueFont()
{
    QFont font = titleFont();
    font.setWeight(QFont::Medium);
    return font;
}

QSizeF InfoPill::size() const
{
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF valueMetrics(valueFont());
    const double width
        = titleMetrics.horizontalAdvance(title) + spacing + valueMetrics.horizontalAdvance(value);
    const double height = std::max(titleMetrics.height(), valueMetrics.height());
    // With a title advance of 40, a value advance of 30 and a text height of 12, the pill is 40 +
    // 4 + 30 + 16 = 90 wide and 12 + 8 = 20 high.
    return {width + 2 * horizontalPadding, height + 2 * verticalPadding};
}

QRectF InfoPill::paint(QPainter& painter, QPointF origin) const
{
    const QRectF frame(origin, size());
    QPainterPath outline;
    outline.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, TahoeDesign::withOpacity(Qt::black, 0.6));

    const QRectF inner
        = frame.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const double titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(title);
    painter.setClipPath(outline);
    painter.setFont(titleFont());
    painter.setPen(mutedText);
    painter.drawText(QRectF(inner.left(), inner.top(), titleWidth, inner.height()), Qt::AlignVCenter, title);
    painter.setFont(valueFont());
    painter.setPen(color);
    painter.drawText(QRectF(inner.left() + titleWidth + spacing, inner.top(),
                         inner.width() - titleWidth - spacing, inner.height()),
        Qt::AlignVCenter, value);
    // The border straddles the outline, so the clip would cut off its outer half; the restore
    // below brings back the clip the caller had.
    painter.setClipping(false);

    QColor border = color;
    border.setAlphaF(border.alphaF() * 0.5F);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
    return frame;
}

} // namespace tessaroy::views
