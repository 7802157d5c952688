/*
 * Projects three world axes onto a small fixed square and turns clicks on it into view requests. A
 * camera post arrives as sixteen numbers, followCamera rebuilds the matrix from them and schedules
 * a repaint, and axisDirection derives the tips from that matrix. Painting and hit testing both
 * use axisDirection, so what is drawn and what can be clicked stay in step. A click turns nothing
 * here: it goes out as a post, and the axes move when the next camera post comes in.
 */
#include "Views/VirtualProduction/Workspace/AxisGizmo.h"

#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Observe/NotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>

namespace tessaroy::views {

namespace {

constexpr double gizmoSize = 80;
constexpr double gizmoAxisLength = 25;
constexpr double gizmoTargetRadius = 10;
constexpr double gizmoDotRadius = 3;
const QString gizmoTransformKey = QStringLiteral("transform");
const QString gizmoViewKey = QStringLiteral("view");

// Later axes are drawn on top and take the click where targets overlap.
constexpr std::array gizmoAxes {AxisGizmo::AxisType::x, AxisGizmo::AxisType::y, AxisGizmo::AxisType::z};

QColor gizmoAxisColor(AxisGizmo::AxisType axis)
{
    switch (axis) {
    case AxisGizmo::AxisType::x: return ScreenColors::red;
    case AxisGizmo::AxisType::y: return ScreenColors::green;
    case AxisGizmo::AxisType::z: break;
    }
    return ScreenColors::blue;
}

QString gizmoAxisLabel(AxisGizmo::AxisType axis)
{
    // Indexed by the enumerator's value, so the order must stay that of AxisType.
    constexpr const char* labels[] {"X", "Y", "Z"};
    return QString::fromLatin1(labels[static_cast<int>(axis)]);
}

AxisGizmo::ViewType gizmoViewOfAxis(AxisGizmo::AxisType axis)
{
    constexpr AxisGizmo::ViewType views[] {AxisGizmo::ViewType::right, AxisGizmo::ViewType::top, AxisGizmo::ViewType::front};
    return views[static_cast<int>(axis)];
}

void gizmoDrawAxis(QPainter& painter, const QPointF& centre, const QPointF& direction, AxisGizmo::AxisType axis, bool hovered)
{
    const double length = std::hypot(direction.x(), direction.y());
    // The angle comes from screen coordinates, where y grows downwards and QPainter turns
    // clockwise, so it needs no sign change. For direction (0, -25) it is -90 degrees: the bar,
    // laid along x, stands upright, and the head, drawn pointing up, is turned by -90 + 90 = 0.
    const double degrees = std::atan2(direction.y(), direction.x()) * 180 / std::numbers::pi;
    QColor color = gizmoAxisColor(axis);
    if (hovered)
        color.setAlphaF(0.8f);
    painter.save();
    painter.translate(centre + direction / 2);
    painter.rotate(degrees);
    // An axis aimed straight at the viewer has length 0; the minimum leaves a 2 by 3 block in its
    // place.
    const double shaft = std::max(2.0, length);
    painter.fillRect(QRectF(-shaft / 2, -1.5, shaft, 3), color);
    painter.restore();

    painter.save();
    painter.translate(centre + direction);
    painter.rotate(degrees + 90);
    QPainterPath head;
    head.moveTo(0, -3);
    head.lineTo(-3, 3);
    head.lineTo(3, 3);
    head.closeSubpath();
    painter.fillPath(head, color);
    painter.restore();

    // At full length the label sits 25 * 1.3 = 32.5 from the centre, inside the ring of radius 35,
    // and it draws in as the axis foreshortens.
    const QPointF labelCentre = centre + direction * 1.3;
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 153));
        painter.drawEllipse(labelCentre, 8, 8);
    }
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(hovered ? ScreenColors::white : gizmoAxisColor(axis));
    painter.drawText(QRectF(labelCentre - QPointF(8, 8), QSizeF(16, 16)), Qt::AlignCenter, gizmoAxisLabel(axis));
}

} // namespace

void AxisGizmo::postCameraDidMove(const osg::Matrixd& cameraTransform)
{
    // Element (row, column) lands at row * 4 + column, which followCamera undoes with index / 4
    // and index % 4. Element (3, 0), for one, travels as entry 12.
    QVariantList entries;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            entries.append(cameraTransform(row, column));
    platform::NotificationCenter::shared().post(cameraDidMove, nullptr, {{gizmoTransformKey, entries}});
}

QString AxisGizmo::viewTypeName(ViewType view)
{
    constexpr const char* names[] {"front", "top", "right", "home"};
    return QString::fromLatin1(names[static_cast<int>(view)]);
}

std::optional<AxisGizmo::ViewType> AxisGizmo::requestedView(const platform::Notification& notification)
{
    // A post without the key yields an empty name, which equals none of the four, so the caller
    // gets nullopt.
    const QString name = notification.userInfo.value(gizmoViewKey).toString();
    for (ViewType view : {ViewType::front, ViewType::top, ViewType::right, ViewType::home})
        if (viewTypeName(view) == name)
            return view;
    return std::nullopt;
}

AxisGizmo::AxisGizmo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("axisGizmo"));
    setAccessibleName(tr("Axis Gizmo"));
    setFixedSize(static_cast<int>(gizmoSize), static_cast<int>(gizmoSize));
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    m_subscriptions += platform::NotificationCenter::shared().addObserver(
        cameraDidMove, [this](const platform::Notification& notification) { followCamera(notification); });
}

QPointF AxisGizmo::axisDirection(AxisType axis) const
{
    // Rows 0 and 1 of the camera's transform are its right and up directions in the world, so a
    // column tells how far that world axis runs along them. With the identity, x gives (25, 0), y
    // gives (0, -25) and z gives (0, 0). The rows must have unit length for a tip to stay within
    // 25.
    const int column = static_cast<int>(axis);
    return {gizmoAxisLength * m_cameraRotation(0, column), -gizmoAxisLength * m_cameraRotation(1, column)};
}

void AxisGizmo::followCamera(const platform::Notification& notification)
{
    const QVariant value = notification.userInfo.value(gizmoTransformKey);
    if (value.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList entries = value.toList();
    if (entries.size() != 16)
        return;
    // Filled as a local, so an entry that is no number leaves the last good camera in place.
    osg::Matrixd rotation;
    for (int index = 0; index < 16; ++index) {
        bool isNumber = false;
        rotation(index / 4, index % 4) = entries[index].toDouble(&isNumber);
        if (!isNumber)
            return;
    }
    m_cameraRotation = rotation;
    update();
}

void AxisGizmo::requestView(ViewType view)
{
    // The platform has no haptic feedback to play after the post.
    platform::NotificationCenter::shared().post(snapToView, nullptr, {{gizmoViewKey, viewTypeName(view)}});
}

std::optional<AxisGizmo::AxisType> AxisGizmo::axisAt(const QPointF& point) const
{
    const QPointF centre = QRectF(rect()).center();
    // Walks backwards, so the axis painted last is tried first. With the identity camera, z's tip
    // lies on the centre (40, 40), and a point at (45, 40) is 5 away and hits z.
    for (auto axis = gizmoAxes.rbegin(); axis != gizmoAxes.rend(); ++axis) {
        const QPointF offset = point - (centre + axisDirection(*axis));
        if (std::hypot(offset.x(), offset.y()) <= gizmoTargetRadius)
            return *axis;
    }
    return std::nullopt;
}

bool AxisGizmo::isOnCentreDot(const QPointF& point) const
{
    const QPointF offset = point - (QRectF(rect()).center());
    return std::hypot(offset.x(), offset.y()) <= gizmoDotRadius;
}

void AxisGizmo::setHoveredAxis(std::optional<AxisType> axis)
{
    if (axis == m_hoveredAxis)
        return;
    m_hoveredAxis = axis;
    update();
}

void AxisGizmo::mouseMoveEvent(QMouseEvent* event)
{
    setHoveredAxis(axisAt(event->position()));
}

void AxisGizmo::leaveEvent(QEvent*)
{
    setHoveredAxis(std::nullopt);
}

void AxisGizmo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The dot is tested first, since an axis pointing at the viewer lays its larger target over
    // it. With z's tip at the centre, a release 2 away asks for home and one 6 away for front.
    if (isOnCentreDot(event->position()))
        requestView(ViewType::home);
    else if (const auto axis = axisAt(event->position()))
        requestView(gizmoViewOfAxis(*axis));
}

void AxisGizmo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(QPen(TahoeDesign::withOpacity(ScreenColors::gray, 0.3), 1));
    painter.setBrush(QColor(0, 0, 0, 204));
    // The outline is 1 wide, so the radius gives up half a point to end at the widget's edge: 39.5
    // + 0.5 = 40.
    painter.drawEllipse(centre, gizmoSize / 2 - 0.5, gizmoSize / 2 - 0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 51), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 35, 35);
    for (AxisType axis : gizmoAxes)
        gizmoDrawAxis(painter, centre, axisDirection(axis), axis, m_hoveredAxis == axis);
    painter.setPen(QPen(ScreenColors::gray, 1));
    painter.setBrush(ScreenColors::white);
    painter.drawEllipse(centre, gizmoDotRadius, gizmoDotRadius);
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setWeight(QFont::Medium);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 153));
    painter.drawText(rect().adjusted(0, 0, -4, -4), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("PERSP"));
}

} // namespace tessaroy::views
