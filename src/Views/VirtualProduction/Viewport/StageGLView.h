// A GL widget that shows the stage through a work camera of its own, drawn on demand: when the
// stage, one of its objects or a live wall's picture changes, when the camera moves, and when
// asked; never in a loop. Several of them may show one stage at once, each with its own camera
// node. Drags orbit (left) or pan (middle, or Shift with any button), Shift with the pointer
// moving and no button pans (from its second move inside the view); a press takes the keyboard focus, and a
// left press released without a drag is a click. Sized in device pixels. Where no OpenGL context can be had,
// a GL widget in a window takes the whole window down when it is drawn, so the view leaves the window: a
// stand-in showing "3D needs OpenGL: " and the reason takes its place (and its visibility) and the view draws
// nothing; a view made later tries again. The studio viewports build on it. Main thread only.
#pragma once

#include "Views/VirtualProduction/Viewport/ViewportCameraRig.h"

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Scene/SceneProjection.h"

#include <QLabel>
#include <QOpenGLWidget>
#include <QPointer>

#include <memory>
#include <optional>

namespace tessaroy::platform {
class SceneView;
}

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StageGLView : public QOpenGLWidget {
public:
    StageGLView(studio::VirtualStudioManager& stage, const QString& cameraNodeName, QWidget* parent);
    // Releases the GL objects with the context and takes the camera off the stage.
    ~StageGLView() override;

    const ViewportCameraRig& rig() const { return m_rig; }
    ViewportCameraRig& rig() { return m_rig; }
    // The work camera's view at the widget's size, in the widget's coordinates.
    platform::SceneViewpoint viewpoint() const;
    int framesDrawn() const { return m_framesDrawn; }
    // Why this view cannot draw the stage, none while it can.
    std::optional<QString> openGLProblem() const { return m_openGLProblem; }
    static inline const QString noOpenGLPrefix = QStringLiteral("3D needs OpenGL: ");
    // What stands in the window for a view that cannot draw; none while it can.
    QLabel* openGLProblemStandIn() const { return m_openGLProblemStandIn; }
    void setVisible(bool visible) override;

protected:
    // A wheel's movement in points; a notch of 15 degrees is 15 points.
    static QPointF scrollPoints(const QWheelEvent& event);
    static constexpr double scrollThreshold = 0.1;

    virtual void clicked(QPointF point, Qt::KeyboardModifiers modifiers) = 0;
    // After every camera move by the pointer.
    virtual void cameraMoved() { update(); }
    void setWireframe(bool wireframe);
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Shown, it watches the stage, so its walls get their pictures; hidden (itself or its screen), it
    // lets them rest.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    studio::VirtualStudioManager& m_stage;
    ViewportCameraRig m_rig;

private:
    void followStage();
    void scheduleFollowStage();
    // Out of the window it was put in, with the stand-in in its place.
    void leaveWindow();

    std::unique_ptr<platform::SceneView> m_sceneView;
    std::optional<QString> m_openGLProblem;
    QPointer<QLabel> m_openGLProblemStandIn;
    // Shown where the view would be; the view itself stays hidden out of any window.
    bool m_standInShown = true;
    bool m_isLeavingWindow = false;
    std::shared_ptr<void> m_stageWatch;
    platform::SubscriptionBag m_stageSubscriptions;
    platform::SubscriptionBag m_objectSubscriptions;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    bool m_isDragging = false;
    bool m_isTrackingShiftMove = false;
    bool m_wireframe = false;
    bool m_followPending = false;
    int m_framesDrawn = 0;
};

} // namespace tessaroy::views
