#include "Views/VirtualProduction/Viewport/Viewport3DCompass.h"

#include <osg/Matrixd>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

constexpr double compassCameraDistance = 8;
constexpr double compassAxisLength = 1.5;
constexpr double compassFieldOfView = 35; // degrees, vertical

} // namespace

std::array<CompassAxis, 3> compassAxes(float azimuth, float elevation, float roll)
{
    const osg::Vec3d direction(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
        std::cos(elevation) * std::cos(azimuth));
    const osg::Vec3d eye = direction * compassCameraDistance;
    const osg::Matrixd view = osg::Matrixd::lookAt(eye, {0, 0, 0}, {std::sin(roll), std::cos(roll), 0});
    // The disc's rim is where the lens's half angle ends at the camera's distance.
    const double rim = compassCameraDistance * std::tan(compassFieldOfView / 2 * M_PI / 180);
    const std::array<std::pair<QString, QColor>, 3> looks {std::pair {QStringLiteral("X"), QColor(Qt::red)},
        std::pair {QStringLiteral("Y"), QColor(Qt::green)}, std::pair {QStringLiteral("Z"), QColor(Qt::blue)}};
    std::array<CompassAxis, 3> axes;
    for (int i = 0; i < 3; ++i) {
        osg::Vec3d end;
        end[i] = compassAxisLength;
        const osg::Vec3d inView = end * view;
        // Perspective: nearer ends spread farther from the centre.
        const double scale = compassCameraDistance / std::max(0.1, -inView.z()) / rim;
        axes[i] = {looks[i].first, looks[i].second, QPointF(inView.x() * scale, -inView.y() * scale),
            std::clamp(std::abs(direction[i]) + 0.3, 0.3, 1.0), -inView.z()};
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
    const auto redraw = [this](float) { update(); };
    m_subscriptions += state.cameraAzimuth.didChange.connect(this, redraw);
    m_subscriptions += state.cameraElevation.didChange.connect(this, redraw);
    m_subscriptions += state.cameraRoll.didChange.connect(this, redraw);
}

void Viewport3DCompass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(width() - compassInset - compassSize, compassInset, compassSize, compassSize);
    painter.setPen(QPen(QColor(255, 255, 255, 77), 1));
    painter.setBrush(QColor(0, 0, 0, 179));
    painter.drawEllipse(disc);
    auto axes = compassAxes(m_state.cameraAzimuth, m_state.cameraElevation, m_state.cameraRoll);
    std::ranges::sort(axes, std::greater {}, &CompassAxis::depth);
    const QPointF centre = disc.center();
    const double radius = compassSize / 2.0;
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(9);
    painter.setFont(font);
    for (const CompassAxis& axis : axes) {
        QColor color = axis.color;
        color.setAlphaF(static_cast<float>(axis.opacity));
        const QPointF tip = centre + axis.tip * radius;
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre, tip);
        painter.setBrush(color);
        painter.drawEllipse(tip, 2.5, 2.5);
        painter.drawText(centre + axis.tip * radius * 1.2 + QPointF(-3, 3), axis.label);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 2, 2);
}

} // namespace tessaroy::views
