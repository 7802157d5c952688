// The orientation indicator over a viewport: the world's X, Y and Z axes as the viewport camera
// sees them, on a dark disc. It follows "cameraDidMove" posts (the camera's world transform) and
// asks for a standard view with "snapToView" when an axis tip or the centre dot is clicked: X the
// right view, Y the top, Z the front, the dot home. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <osg/Matrixd>

#include <optional>

namespace tessaroy::platform {
struct Notification;
}

namespace tessaroy::views {

class AxisGizmo final : public QWidget {
    Q_OBJECT
public:
    enum class AxisType { x, y, z };
    enum class ViewType { front, top, right, home };

    static inline const QString cameraDidMove = QStringLiteral("cameraDidMove");
    static inline const QString snapToView = QStringLiteral("snapToView");
    // A viewport's report of its camera (row-vector convention, as scene nodes), and a gizmo's
    // request, on the shared notification centre.
    static void postCameraDidMove(const osg::Matrixd& cameraTransform);
    static std::optional<ViewType> requestedView(const platform::Notification& notification);
    static QString viewTypeName(ViewType view); // "front", "top", "right", "home"

    explicit AxisGizmo(QWidget* parent = nullptr);

    // The tip of an axis, from the gizmo's centre, in points; y grows downwards.
    QPointF axisDirection(AxisType axis) const;
    std::optional<AxisType> hoveredAxis() const { return m_hoveredAxis; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void followCamera(const platform::Notification& notification);
    void requestView(ViewType view);
    std::optional<AxisType> axisAt(const QPointF& point) const;
    bool isOnCentreDot(const QPointF& point) const;
    void setHoveredAxis(std::optional<AxisType> axis);

    osg::Matrixd m_cameraRotation;
    std::optional<AxisType> m_hoveredAxis;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
