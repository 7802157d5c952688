// A widget that shows the stage through a work camera of its own, drawn on demand: when the
// stage, one of its objects or a live wall's picture changes, when the camera moves, and when
// asked (`requestFrame`); never in a loop, and at most once per interval of its screen's refresh
// rate, requests in between gathered into one draw. The stage is drawn with a GL context of the
// view's own into an offscreen framebuffer and read back into a picture that the widget paints, so
// the window around it stays a plain raster window: a GL widget would have the whole window composed
// through GL on every repaint of any of its widgets, for as long as it lives, shown or not. A paint
// only shows the last picture. Several of them may show one stage at once, each with its own camera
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

#include "Views/VirtualProduction/Viewport/FramePacer.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace tessaroy::platform {
class HostClock;
class Scheduler;
class SceneView;
} // namespace tessaroy::platform

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class StageGLView : public QWidget {
public:
    StageGLView(studio::VirtualStudioManager& stage, const QString& cameraNodeName, QWidget* parent);
    // Paced by `clock` and `scheduler` instead of the system's.
    StageGLView(studio::VirtualStudioManager& stage, const QString& cameraNodeName, QWidget* parent,
        platform::HostClock& clock, platform::Scheduler& scheduler);
    // Releases the GL objects with the context and takes the camera off the stage.
    ~StageGLView() override;

    const ViewportCameraRig& rig() const { return m_rig; }
    ViewportCameraRig& rig() { return m_rig; }
    // The work camera's view at the widget's size, in the widget's coordinates.
    platform::SceneViewpoint viewpoint() const;
    int framesDrawn() const { return m_framesDrawn; }
    // A new picture at the display's next interval.
    void requestFrame();
    // The stage as it is now, drawn at once.
    QImage grabFramebuffer();
    // The view's own, made at its first picture; none before, or where no context can be made.
    QOpenGLContext* context() const { return m_context.get(); }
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
    virtual void cameraMoved() { requestFrame(); }
    void setWireframe(bool wireframe);
    // Draws the stage into the view's framebuffer (`defaultFramebufferObject`), its context current.
    virtual void paintGL();
    unsigned defaultFramebufferObject() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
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
    // The picture drawn and read back; false where there is no context to draw with.
    bool drawFrame();
    bool makeContextCurrent();
    void followStage();
    void scheduleFollowStage();
    // Out of the window it was put in, with the stand-in in its place.
    void leaveWindow();

    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    std::unique_ptr<platform::SceneView> m_sceneView;
    QImage m_picture;
    FramePacer m_pacer;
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
