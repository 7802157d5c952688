// The axis compass over the studio viewport: the world's X, Y and Z seen from where the work
// camera looks at its focus, in a 60-point disc 16 points in from the top and right edges of
// the area it covers. It only reads the screen's camera angles and lets the mouse through.
#pragma once

#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <array>

namespace tessaroy::views {

struct CompassAxis {
    QString label;
    QColor color;
    // Points on the disc: (0, 0) its centre, 1 its rim; y grows downward.
    QPointF tip; // the shaft's end
    QPointF headApex; // the arrow head's point, 0.1 beyond the end
    QPointF headBase; // the centre of its base, 0.1 before the end
    double headRadius; // its base's radius on the disc
    QPointF labelOrigin; // where the letter's baseline starts
    double opacity;
    // Distance from the compass camera, for drawing far axes first.
    double depth;
};

// X, Y and Z for a camera at these angles (radians); an axis across the view fades to 0.3.
std::array<CompassAxis, 3> compassAxes(float azimuth, float elevation, float roll);

class Viewport3DCompass final : public QWidget {
public:
    static constexpr int compassSize = 60;
    static constexpr int compassInset = 16;

    explicit Viewport3DCompass(VirtualProductionState& state, QWidget* parent = nullptr);

    // Where the disc lies in the compass's area.
    QRect disc() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VirtualProductionState& m_state;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
