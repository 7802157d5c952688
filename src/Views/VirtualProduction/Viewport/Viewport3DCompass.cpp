/*
 * Projects the three world axes onto a small disc for the camera angles held in the shared state
 * and paints them over the viewport. A change of azimuth, elevation or roll schedules a repaint;
 * paintEvent then reads the three angles afresh, has compassAxes turn them into points measured in
 * disc radii, and scales those to pixels. compassAxes touches neither widget nor state, so its
 * result depends on the angles alone.
 */
#include "Views/VirtualProduction/Viewport/Viewport3DCompass.h"

#include "Views/Style/TahoeDesign.h"

#include <osg/Matrixd>

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

constexpr double compassCameraDistance = 8;
constexpr double compassAxisLength = 1.5;
constexpr double compassFieldOfView = 35; // degrees, vertical
// The arrow head is a cone 0.2 long and 0.08 wide at its base, centred on the shaft's end.
constexpr double compassHeadHalfLength = 0.1;
constexpr double compassHeadRadius = 0.08;
constexpr double compassLabelDistance = 1.8;
// The scene's letters and centre ball come out under 2 pixels on a 60-point disc; these keep them legible.
constexpr int compassLabelSize = 9;
constexpr double compassCentreRadius = 1;

} // namespace

std::array<CompassAxis, 3> compassAxes(float azimuth, float elevation, float roll)
{
    // The same spherical formula as the viewport's rig: both angles 0 put the camera on +Z, and a
    // positive elevation lifts it towards +Y. At azimuth 0 and elevation 0.3 this is about (0,
    // 0.296, 0.955), so below X gets opacity 0.3, Y 0.596 and Z, cut off at the limit, 1.
    const osg::Vec3d direction(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
        std::cos(elevation) * std::cos(azimuth));
    const osg::Vec3d eye = direction * compassCameraDistance;
    const osg::Matrixd view = osg::Matrixd::lookAt(eye, {0, 0, 0}, {std::sin(roll), std::cos(roll), 0});
    // The disc's rim is where the lens's half angle ends at the camera's distance.
    const double rim = compassCameraDistance * std::tan(compassFieldOfView / 2 * M_PI / 180);
    const auto project = [&](const osg::Vec3d& point) {
        // osg multiplies row vectors from the left, and a camera looks along its own -Z, so
        // -inView.z() is the distance in front of it. y is negated below because Qt's grows
        // downward. A point 1.5 across the view at distance 8, where the rim is about 2.52 out,
        // lands at about 0.59 of the radius.
        const osg::Vec3d inView = point * view;
        // Perspective: nearer points spread farther from the centre.
        const double scale = compassCameraDistance / std::max(0.1, -inView.z()) / rim;
        return std::pair {QPointF(inView.x() * scale, -inView.y() * scale), scale};
    };
    using Colors = TahoeDesign::SystemColors;
    const std::array<std::pair<QString, QColor>, 3> looks {std::pair {QStringLiteral("X"), Colors::red},
        std::pair {QStringLiteral("Y"), Colors::green}, std::pair {QStringLiteral("Z"), Colors::blue}};
    std::array<CompassAxis, 3> axes;
    for (int i = 0; i < 3; ++i) {
        osg::Vec3d unit;
        unit[i] = 1;
        const auto [tip, tipScale] = project(unit * compassAxisLength);
        const auto [base, baseScale] = project(unit * (compassAxisLength - compassHeadHalfLength));
        axes[i] = {looks[i].first, looks[i].second, tip,
            project(unit * (compassAxisLength + compassHeadHalfLength)).first, base,
            compassHeadRadius * baseScale, project(unit * compassLabelDistance).first,
            std::clamp(std::abs(direction[i]) + 0.3, 0.3, 1.0), -(unit * compassAxisLength * view).z()};
    }
    return axes;
}

Viewport3DCompass::Viewport3DCompass(VirtualProductionState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("viewportCompass"));
    setAccessibleName(tr("Axis Compass"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The new value is ignored because paintEvent reads the state itself. update() only schedules,
    // so several angles changed in a row end in one paint.
    const auto redraw = [this](float) { update(); };
    m_subscriptions += state.cameraAzimuth.didChange.connect(this, redraw);
    m_subscriptions += state.cameraElevation.didChange.connect(this, redraw);
    m_subscriptions += state.cameraRoll.didChange.connect(this, redraw);
}

QRect Viewport3DCompass::disc() const
{
    return {width() - compassInset - compassSize, compassInset, compassSize, compassSize};
}

void Viewport3DCompass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(this->disc());
    painter.setPen(QPen(QColor(255, 255, 255, 77), 1));
    painter.setBrush(QColor(0, 0, 0, 179));
    painter.drawEllipse(disc);
    auto axes = compassAxes(m_state.cameraAzimuth, m_state.cameraElevation, m_state.cameraRoll);
    // Far to near, so an axis pointing at the viewer (tip at depth 6.5) is painted over one
    // pointing away (9.5).
    std::ranges::sort(axes, std::greater {}, &CompassAxis::depth);
    const QPointF centre = disc.center();
    const double radius = compassSize / 2.0;
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(compassLabelSize);
    painter.setFont(font);
    for (const CompassAxis& axis : axes) {
        QColor color = axis.color;
        color.setAlphaF(static_cast<float>(axis.opacity));
        painter.setPen(QPen(color, 1));
        painter.drawLine(centre, centre + axis.tip * radius);
        // The cone seen from any side: its base disc and the triangle out to its point.
        const QPointF base = centre + axis.headBase * radius;
        const QPointF apex = centre + axis.headApex * radius;
        const double baseRadius = axis.headRadius * radius;
        const QPointF along = apex - base;
        const double length = std::hypot(along.x(), along.y());
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(base, baseRadius, baseRadius);
        // An axis along the line of sight has base and apex on the same spot; the division below
        // would be by zero, so the base disc alone stands for the head.
        if (length > 0.01) {
            const QPointF across = QPointF(-along.y(), along.x()) / length * baseRadius;
            painter.drawPolygon(QPolygonF {base + across, apex, base - across});
        }
        painter.setPen(color);
        painter.drawText(centre + axis.labelOrigin * radius, axis.label);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, compassCentreRadius, compassCentreRadius);
}

} // namespace tessaroy::views
