/*
 * Draws the widget's own picture through a transform about its centre; a new scale only asks for a
 * repaint.
 */
#include "Views/Controls/ScaledEffect.h"

#include <QPainter>

namespace tessaroy::views {

ScaledEffect::ScaledEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void ScaledEffect::setScale(double scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    update();
}

void ScaledEffect::draw(QPainter* painter)
{
    // At rest the source is painted directly, without the detour through a pixmap.
    if (scale_ == 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF bounds(offset, picture.deviceIndependentSize());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Points pass through these in reverse: centre to the origin, scaled, then back.
    painter->translate(bounds.center());
    painter->scale(scale_, scale_);
    painter->translate(-bounds.center());
    painter->drawPixmap(offset, picture);
    painter->restore();
}

} // namespace tessaroy::views
