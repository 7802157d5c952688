// What the director's overlays share when they paint: their fonts (sizes in pixels equal to the
// design's points), the plates behind their figures and the two small symbols they draw
// themselves, so the symbols keep the overlay's colours whatever icon theme is installed. Free
// functions; main thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace tessaroy::views::overlay {

QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal, bool monospaced = false);
// A rounded plate filled with `fill`, antialiased.
void paintPlate(QPainter& painter, QRectF plate, QColor fill, qreal radius = 4);
// A five-pointed star filled with `colour`, `size` across, centred on `centre`.
void paintStar(QPainter& painter, QPointF centre, qreal size, QColor colour);
// A walking figure stroked in `colour`, `size` high, centred on `centre`.
void paintWalkingFigure(QPainter& painter, QPointF centre, qreal size, QColor colour);

} // namespace tessaroy::views::overlay
