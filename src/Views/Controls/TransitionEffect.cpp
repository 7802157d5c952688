/*
 * Turns one progress value into an opacity and a transform of the widget's picture each time the
 * effect is drawn.
 */
#include "Views/Controls/TransitionEffect.h"

#include <QPainter>

#include <algorithm>

namespace tessaroy::views {

TransitionEffect::TransitionEffect(Kind kind, double progress, QObject* parent)
    : QGraphicsEffect(parent)
    , kind_(kind)
    , progress_(std::clamp(progress, 0.0, 1.0))
{
}

void TransitionEffect::setProgress(double progress)
{
    // A spring may swing past its end, so the value is held to 0 to 1 before it serves as opacity
    // and scale.
    progress_ = std::clamp(progress, 0.0, 1.0);
    update();
}

void TransitionEffect::draw(QPainter* painter)
{
    if (progress_ <= 0)
        return;
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF bounds(offset, picture.deviceIndependentSize());
    // The share of the way still to go: at progress 0.75 a widget 200 wide coming from the leading
    // edge stands 50 to the left.
    const double away = 1 - progress_;
    painter->save();
    painter->setOpacity(painter->opacity() * progress_);
    switch (kind_) {
    case Kind::fromLeadingEdge:
        painter->translate(-away * bounds.width(), 0);
        break;
    case Kind::towardTrailingEdge:
        painter->translate(away * bounds.width(), 0);
        break;
    case Kind::shrinking:
        painter->translate(bounds.center());
        painter->scale(progress_, progress_);
        painter->translate(-bounds.center());
        break;
    case Kind::fromTopEdge:
        painter->translate(0, -away * bounds.height());
        break;
    case Kind::scaledFromTopLeading: {
        // From 0.95 at the start to 1 at the end: progress 0.5 gives 0.975.
        const double scale = 1 - 0.05 * away;
        painter->translate(bounds.topLeft());
        painter->scale(scale, scale);
        painter->translate(-bounds.topLeft());
        break;
    }
    }
    painter->drawPixmap(offset, picture);
    painter->restore();
}

} // namespace tessaroy::views
