#include "Views/VirtualProduction/Viewport/StageGLView.h"

#include "Platform/Observe/RenderedFrameCounter.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Scene/SceneView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

// Movements this small between two Shift moves are not a pan, so slow drift never adds up.
constexpr double stageViewShiftMoveThreshold = 0.5;
constexpr double stageViewWheelUnitsPerDegree = 8;

} // namespace

StageGLView::StageGLView(studio::VirtualStudioManager& stage, const QString& cameraNodeName, QWidget* parent)
    : QOpenGLWidget(parent)
    , m_stage(stage)
    , m_rig(stage.scene(), cameraNodeName)
{
    m_stageSubscriptions += stage.objectWillChange.connect(this, [this] { scheduleFollowStage(); });
    followStage();
}

StageGLView::~StageGLView()
{
    // The GL objects of the scene view belong to this widget's context.
    makeCurrent();
    m_sceneView.reset();
    doneCurrent();
}

platform::SceneViewpoint StageGLView::viewpoint() const
{
    return platform::SceneViewpoint::through(m_rig.cameraNode(), std::max(1, width()), std::max(1, height()));
}

QPointF StageGLView::scrollPoints(const QWheelEvent& event)
{
    return event.pixelDelta().isNull() ? QPointF(event.angleDelta()) / stageViewWheelUnitsPerDegree
                                       : QPointF(event.pixelDelta());
}

void StageGLView::setWireframe(bool wireframe)
{
    m_wireframe = wireframe;
    update();
}

void StageGLView::initializeGL()
{
    m_sceneView
        = std::make_unique<platform::SceneView>(width() * devicePixelRatio(), height() * devicePixelRatio());
}

void StageGLView::resizeGL(int width, int height)
{
    if (m_sceneView)
        m_sceneView->resize(width, height);
}

void StageGLView::paintGL()
{
    if (!m_sceneView)
        return;
    m_sceneView->setWireframe(m_wireframe);
    m_sceneView->render(m_stage.scene(), m_rig.cameraNode(), defaultFramebufferObject());
    ++m_framesDrawn;
    platform::RenderedFrameCounter::frameRendered();
}

void StageGLView::scheduleFollowStage()
{
    update();
    if (m_followPending)
        return;
    // After the change: a stage announces it before storing it, and a wall's feed loop is listed
    // only after the wall has been connected.
    m_followPending = true;
    QTimer::singleShot(0, this, [this] {
        m_followPending = false;
        followStage();
    });
}

void StageGLView::followStage()
{
    m_objectSubscriptions.clear();
    for (const auto& object : m_stage.studioObjects.get()) {
        m_objectSubscriptions += object->objectWillChange.connect(this, [this] { scheduleFollowStage(); });
        if (const auto* loop = m_stage.feedLoopOf(object))
            m_objectSubscriptions
                += loop->feed()->previewImage.didChange.connect(this, [this](const QImage&) { update(); });
    }
    update();
}

void StageGLView::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = m_lastPoint = event->position();
    m_isDragging = false;
    setFocus(Qt::MouseFocusReason);
}

void StageGLView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    const QPointF delta = point - m_lastPoint;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->buttons() == Qt::NoButton) {
        // Shift with the pointer moving and no button pans; the first move only starts tracking.
        if (shift && m_isTrackingShiftMove
            && (std::abs(delta.x()) > stageViewShiftMoveThreshold
                || std::abs(delta.y()) > stageViewShiftMoveThreshold)) {
            m_rig.pan(static_cast<float>(delta.x()), static_cast<float>(-delta.y()));
            cameraMoved();
        }
        m_isTrackingShiftMove = shift;
        m_lastPoint = point;
        return;
    }
    if (!m_isDragging && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_isDragging = true;
    m_lastPoint = point;
    // Screen y grows downward; the rig's grows upward.
    const auto dx = static_cast<float>(delta.x());
    const auto dy = static_cast<float>(-delta.y());
    if ((event->buttons() & Qt::MiddleButton) || shift)
        m_rig.pan(dx, dy);
    else if (event->buttons() & Qt::LeftButton)
        m_rig.orbit(dx, dy);
    else
        return;
    cameraMoved();
}

void StageGLView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_isDragging)
        clicked(event->position(), event->modifiers());
    m_isDragging = false;
}

void StageGLView::leaveEvent(QEvent* event)
{
    m_isTrackingShiftMove = false;
    QOpenGLWidget::leaveEvent(event);
}

} // namespace tessaroy::views
