// A widget that shows the stage through a work camera of its own, drawn on demand: when the
// stage, one of its objects or a live wall's picture changes, when the camera moves, and when
// asked (`requestFrame`); never in a loop, and at most once per interval of its screen's refresh
// rate, requests in between gathered into one draw. Each draw hands a snapshot of the stage, editor
// aids included, to a render thread of the view's own, which owns its GL context and uploads the walls'
// pictures; the picture comes back to be painted, so neither the drawing nor the window around
// it goes through GL on the main thread, and a draw never waits for a picture still being drawn (the
// next waits for the thread to take the last). A paint only shows the last picture. Several of them
// may show one stage at once, each with its own camera
// node. Drags orbit (left) or pan (middle, or Shift with any button), Shift with the pointer
// moving and no button pans (from its second move inside the view); a press takes the keyboard focus, and a
// left press released without a drag is a click. Sized in device pixels. Where no OpenGL context can be had
// (Qt's on this display, or the render thread's), the view leaves the window: a
// stand-in showing "3D needs OpenGL: " and the reason takes its place (and its visibility) and the view draws
// nothing; a view made later tries again. The studio viewports build on it. Main thread only.
#pragma once

#include "Views/VirtualProduction/Viewport/ViewportCameraRig.h"

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Scene/SceneProjection.h"
#include "Platform/Scene/SceneTextureMirror.h"

#include "Views/VirtualProduction/Viewport/FramePacer.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace tessaroy::platform {
class HostClock;
class Scheduler;
class SceneRenderThread;
class SceneSnapshot;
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
    // Ends the render thread and takes the camera off the stage.
    ~StageGLView() override;

    const ViewportCameraRig& rig() const { return m_rig; }
    ViewportCameraRig& rig() { return m_rig; }
    // The work camera's view at the widget's size, in the widget's coordinates.
    platform::SceneViewpoint viewpoint() const;
    // Snapshots handed to the render thread.
    int framesDrawn() const { return m_framesDrawn; }
    // A new picture at the display's next interval.
    void requestFrame();
    // The stage as it is now, drawn at once (waiting for the render thread).
    QImage grabFramebuffer();
    // The part of the view that nothing of its window lies over, in its own coordinates. A new
    // picture repaints it at once, and the rest, under the window's translucent panels (whose
    // repaint costs the main thread far more than the picture's), at most every
    // `coveredRepaintInterval`. None (the default): the whole view at once.
    void setUncoveredArea(std::optional<QRect> area);
    static constexpr std::chrono::milliseconds coveredRepaintInterval {250};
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
    // Just before the stage is taken for a picture.
    virtual void prepareFrame() { }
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
    // The stage as it is now, to be handed over; none where the view cannot draw.
    std::shared_ptr<const platform::SceneSnapshot> frameToDraw();
    void drawFrame();
    void showPicture(platform::SharedPixelBuffer picture);
    void followStage();
    void scheduleFollowStage();
    // Out of the window it was put in, with the stand-in in its place.
    void leaveWindow();

    std::unique_ptr<platform::SceneRenderThread> m_renderer;
    platform::SceneTextureMirror m_textures;
    QSize m_renderSize;
    platform::SharedPixelBuffer m_picture;
    FramePacer m_pacer;
    FramePacer m_coveredRepaint;
    std::optional<QRect> m_uncoveredArea;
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
