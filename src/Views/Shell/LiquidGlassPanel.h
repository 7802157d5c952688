// The translucent "glass" backdrop behind a panel: a rounded fill of a material, a hairline white
// border and a drop shadow, optionally inset from the panel's bounds. A value that paints; the
// panel widget calls paint() from its paintEvent. Main thread (painting).
// On Linux: painted with QPainter (translucent fill, border, shadow); no system material or blur.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QMarginsF>
#include <QRectF>

#include <optional>

class QPainter;

namespace tessaroy::views {

struct LiquidGlassPanel {
    enum class ShadowIntensity { none, light, medium, heavy, dramatic };
    static TahoeDesign::ShadowStyle shadow(ShadowIntensity intensity);

    TahoeDesign::Material material = TahoeDesign::Material::thin;
    double cornerRadius = TahoeDesign::CornerRadius::md;
    double borderOpacity = 0.15;
    ShadowIntensity shadowIntensity = ShadowIntensity::medium;
    // Space around the content inside the backdrop; for the widget's layout margins.
    std::optional<QMarginsF> padding;
    std::optional<QMarginsF> backgroundInsets;

    // Where the backdrop lies within `bounds`.
    QRectF backdropRect(const QRectF& bounds) const;
    void paint(QPainter& painter, const QRectF& bounds) const;
};

// A rounded shape's drop shadow, drawn as a few widening translucent rings (no blur filter).
void paintShadow(
    QPainter& painter, const QRectF& shape, double cornerRadius, const TahoeDesign::ShadowStyle& shadow);

} // namespace tessaroy::views
