/*
 * Draws a rounded translucent backdrop and, beneath it, a shadow imitated with stacked shapes.
 * paint() first insets the bounds, then uses that same rectangle for shadow, fill and border, so
 * the three stay aligned. paintShadow() stands apart from the panel and takes any rounded shape;
 * the monitor frame's painting uses it too.
 */
#include "Views/Shell/LiquidGlassPanel.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessaroy::views {

TahoeDesign::ShadowStyle LiquidGlassPanel::shadow(ShadowIntensity intensity)
{
    switch (intensity) {
    case ShadowIntensity::none:
        return {Qt::transparent, 0, 0, 0};
    case ShadowIntensity::light:
        return TahoeDesign::Shadow::light;
    case ShadowIntensity::medium:
        return TahoeDesign::Shadow::medium;
    case ShadowIntensity::heavy:
        return TahoeDesign::Shadow::heavy;
    case ShadowIntensity::dramatic:
        return TahoeDesign::Shadow::dramatic;
    }
    // Reached only by a value outside the enumerators; it gives the same empty shadow as none.
    return {Qt::transparent, 0, 0, 0};
}

QRectF LiquidGlassPanel::backdropRect(const QRectF& bounds) const
{
    return backgroundInsets ? bounds.marginsRemoved(*backgroundInsets) : bounds;
}

void LiquidGlassPanel::paint(QPainter& painter, const QRectF& bounds) const
{
    const QRectF backdrop = backdropRect(bounds);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, backdrop, cornerRadius, shadow(shadowIntensity));
    painter.setPen(QPen(TahoeDesign::withOpacity(Qt::white, borderOpacity), 0.5));
    painter.setBrush(TahoeDesign::fill(material));
    painter.drawRoundedRect(backdrop, cornerRadius, cornerRadius);
    painter.restore();
}

void paintShadow(
    QPainter& painter, const QRectF& shape, double cornerRadius, const TahoeDesign::ShadowStyle& shadow)
{
    if (shadow.radius <= 0 || shadow.color.alpha() == 0)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    // At least one ring, so a radius below 2 neither divides by zero below nor loses its shadow.
    const int rings = std::max(1, static_cast<int>(shadow.radius / 2));
    QColor ring = shadow.color;
    ring.setAlphaF(static_cast<float>(shadow.color.alphaF() / rings));
    painter.setBrush(ring);
    for (int index = rings; index >= 1; --index) {
        // Drawn from the widest inwards, each overlapping the last, so the shadow is densest near
        // the shape. Radius 12 gives 6 rings, growing by 6, 5, 4, 3, 2 and 1 on each side.
        const double grow = shadow.radius * index / rings / 2;
        const QRectF area = shape.translated(shadow.x, shadow.y).adjusted(-grow, -grow, grow, grow);
        // The corner radius grows with the ring, so the curves stay concentric with the shape's
        // own.
        painter.drawRoundedRect(area, cornerRadius + grow, cornerRadius + grow);
    }
    painter.restore();
}

} // namespace tessaroy::views
