#include "Views/Controls/DropShadow.h"

#include <QGraphicsDropShadowEffect>

namespace tessaroy::views {

QGraphicsDropShadowEffect* dropShadow(const TahoeDesign::ShadowStyle& style, QObject* parent)
{
    auto* shadow = new QGraphicsDropShadowEffect(parent);
    shadow->setColor(style.color);
    shadow->setBlurRadius(style.radius);
    shadow->setOffset(style.x, style.y);
    return shadow;
}

} // namespace tessaroy::views
