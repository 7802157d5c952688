/*
 * Paints a video picture's surroundings in layers from the bottom up. paintOutline() and
 * outlineSpread() both work from glow(), so a change to its radius or colour moves the drawn halo
 * and the reported reach together. paintOutline() saves and restores the painter itself, so it can
 * also be called alone over a picture that something else draws.
 */
#include "Views/Shell/LiquidGlassMonitor.h"

#include "Views/Shell/LiquidGlassPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaroy::views {

TahoeDesign::ShadowStyle LiquidGlassMonitor::glow() const
{
    return {TahoeDesign::withOpacity(borderColor, isActive ? glowIntensity : glowIntensity * 0.3),
        isActive ? 8.0 : 4.0, 0, 0};
}

void LiquidGlassMonitor::paint(
    QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& picture) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, bounds, cornerRadius, dropShadow);
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    // The inner save confines the clip to the picture. The outline is centred on the edge, so its
    // outer half would be cut off if the clip still held.
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(bounds, Qt::black);
    if (picture)
        picture(painter);
    painter.restore();
    paintOutline(painter, bounds);
    painter.restore();
}

void LiquidGlassMonitor::paintOutline(QPainter& painter, const QRectF& bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow spreads both ways from the outline: rings of widening strokes on its own shape.
    const TahoeDesign::ShadowStyle halo = glow();
    painter.setBrush(Qt::NoBrush);
    if (halo.color.alpha() > 0) {
        const int rings = static_cast<int>(halo.radius / 2);
        QColor ring = halo.color;
        // Every ring gets an equal share of the opacity, and they add up where they overlap at the
        // outline. While active, radius 8 gives 4 rings with pens 10, 8, 6 and 4 wide.
        ring.setAlphaF(static_cast<float>(halo.color.alphaF() / rings));
        for (int index = rings; index >= 1; --index) {
            painter.setPen(QPen(ring, borderWidth() + halo.radius * index / rings));
            painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
        }
    }
    painter.setPen(QPen(borderColor, borderWidth()));
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.restore();
}

double LiquidGlassMonitor::outlineSpread() const
{
    const TahoeDesign::ShadowStyle halo = glow();
    // A stroke reaches half its width to each side: (2 + 8) / 2 = 5 while active with a glow, 0.5
    // while inactive without one.
    return (borderWidth() + (halo.color.alpha() > 0 ? halo.radius : 0)) / 2;
}

} // namespace tessaroy::views
