/*
 * Derives the grid lines afresh from the size and strokes each as a path of its own, since one
 * joint path would be covered only once and lose the brighter crossings.
 */
#include "Views/OutputMapping/GridOverlay.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessaroy::views {

QList<QLineF> GridOverlay::lines() const
{
    QList<QLineF> all;
    // Both ends count: a width of 120 gives x 0, 50 and 100, and a width of 0 still gives one
    // line.
    for (double x = 0; x <= size.width(); x += spacing)
        all.append(QLineF(x, 0, x, size.height()));
    for (double y = 0; y <= size.height(); y += spacing)
        all.append(QLineF(0, y, size.width(), y));
    return all;
}

void GridOverlay::paint(QPainter& painter) const
{
    painter.save();
    QColor white(Qt::white);
    white.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    painter.setPen(QPen(white, lineWidth));
    painter.setBrush(Qt::NoBrush);
    for (const QLineF& line : lines()) {
        QPainterPath path(line.p1());
        path.lineTo(line.p2());
        painter.drawPath(path);
    }
    painter.restore();
}

} // namespace tessaroy::views
