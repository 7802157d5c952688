// The frame around a video picture: black behind it, rounded, with an outline in the border colour
// whose glow is strong while the monitor is active, and a drop shadow under the whole. A value that
// paints; the monitor widget calls paint() from its paintEvent with what draws its picture. Main
// thread (painting).
// On Linux: painted with QPainter (fill, stroke, glow and shadow as rings); no blur filter.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QColor>
#include <QRectF>

#include <functional>

class QPainter;

namespace tessaroy::views {

struct LiquidGlassMonitor {
    QColor borderColor;
    double cornerRadius = TahoeDesign::CornerRadius::md;
    // 0 to 1: the glow's opacity while active; a third of it (0.3) while not.
    double glowIntensity = 0;
    bool isActive = false;

    static inline const TahoeDesign::ShadowStyle dropShadow {
        TahoeDesign::withOpacity(Qt::black, 0.2), 12, 0, 6};

    double borderWidth() const { return isActive ? 2.0 : 1.0; }
    TahoeDesign::ShadowStyle glow() const;
    // The drop shadow, the black ground, `picture` clipped to the rounded shape, then the glow and the
    // outline over it.
    void paint(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& picture) const;
    // Only what lies over the picture: the glow and the outline.
    void paintOutline(QPainter& painter, const QRectF& bounds) const;
    // How far the glow and the outline spread to each side of the bounds that paintOutline is given.
    double outlineSpread() const;
};

} // namespace tessaroy::views
