/*
 * Strokes a rectangle's corners as four separate open polylines with one shared pen, leaving the
 * sides between them bare. The pen is centred on the rectangle's edge, so a 3-wide line reaches
 * 1.5 outside it.
 */
#include "Views/Director/Overlay/CornerBrackets.h"

#include <QPainter>
#include <QPolygonF>

namespace tessaroy::views {

CornerBrackets::CornerBrackets(QRectF rect, QColor color, bool isPrimary)
    : rect_(rect)
    , color_(color)
    , isPrimary_(isPrimary)
{
}

void CornerBrackets::paint(QPainter& painter) const
{
    const qreal length = bracketLength;
    const qreal left = rect_.left();
    const qreal right = rect_.right();
    const qreal top = rect_.top();
    const qreal bottom = rect_.bottom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Flat caps end each arm exactly at `bracketLength`, and the miter join keeps the corner
    // square. A corner at (10, 20) runs (10, 35), (10, 20), (25, 20).
    painter.setPen(QPen(color_, lineWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF {{left, top + length}, {left, top}, {left + length, top}});
    painter.drawPolyline(QPolygonF {{right - length, top}, {right, top}, {right, top + length}});
    painter.drawPolyline(QPolygonF {{left, bottom - length}, {left, bottom}, {left + length, bottom}});
    painter.drawPolyline(QPolygonF {{right - length, bottom}, {right, bottom}, {right, bottom - length}});
    painter.restore();
}

} // namespace tessaroy::views
