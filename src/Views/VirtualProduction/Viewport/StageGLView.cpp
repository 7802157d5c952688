#include "Views/VirtualProduction/Viewport/StageGLView.h"

#include "Platform/Observe/RenderedFrameCounter.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Scene/SceneView.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tessaroy::views {

namespace {

// Movements this small between two Shift moves are not a pan, so slow drift never adds up.
constexpr double stageViewShiftMoveThreshold = 0.5;
constexpr double stageViewWheelUnitsPerDegree = 8;

// Asked anew for every view, so a view opened after the display gained OpenGL draws.
std::optional<QString> stageViewOpenGLProblem()
{
    QOpenGLContext context;
    if (!context.create())
        return QStringLiteral("no OpenGL context can be made on this display.");
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QStringLiteral("the OpenGL context does not start on this display.");
    context.doneCurrent();
    return std::nullopt;
}

// Calls back whenever the watched widget is given a parent, or its parent resizes.
class StageViewWatch final : public QObject {
public:
    StageViewWatch(QObject* parent, std::function<void(QObject*, QEvent::Type)> seen)
        : QObject(parent)
        , m_seen(std::move(seen))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Resize)
            m_seen(watched, event->type());
        return false;
    }

private:
    std::function<void(QObject*, QEvent::Type)> m_seen;
};

} // namespace

StageGLView::StageGLView(studio::VirtualStudioManager& stage, const QString& cameraNodeName, QWidget* parent)
    : QOpenGLWidget(parent)
    , m_stage(stage)
    , m_rig(stage.scene(), cameraNodeName)
{
    m_stageSubscriptions += stage.objectWillChange.connect(this, [this] { scheduleFollowStage(); });
    followStage();
    m_openGLProblem = stageViewOpenGLProblem();
    if (!m_openGLProblem)
        return;
    m_openGLProblemStandIn = new QLabel(noOpenGLPrefix + *m_openGLProblem);
    m_openGLProblemStandIn->setObjectName(QStringLiteral("stageViewOpenGLProblem"));
    m_openGLProblemStandIn->setAccessibleName(m_openGLProblemStandIn->text());
    m_openGLProblemStandIn->setAlignment(Qt::AlignCenter);
    m_openGLProblemStandIn->setWordWrap(true);
    // Light on the black the stage would be drawn on.
    QPalette stageColours = m_openGLProblemStandIn->palette();
    stageColours.setColor(QPalette::Window, Qt::black);
    stageColours.setColor(QPalette::WindowText, QColor(235, 235, 235));
    m_openGLProblemStandIn->setPalette(stageColours);
    m_openGLProblemStandIn->setAutoFillBackground(true);
    connect(m_openGLProblemStandIn, &QObject::destroyed, this, [this] { m_openGLProblemStandIn = nullptr; });
    // A view made inside its parent belongs to it, so it goes when the stand-in in its place does.
    // One put in a window later may belong to someone else and is left to them.
    if (parent)
        connect(m_openGLProblemStandIn, &QObject::destroyed, this, [this] { delete this; });
    installEventFilter(new StageViewWatch(this, [this](QObject*, QEvent::Type) { leaveWindow(); }));
    leaveWindow();
}

StageGLView::~StageGLView()
{
    if (m_openGLProblemStandIn) {
        disconnect(m_openGLProblemStandIn, nullptr, this, nullptr);
        delete m_openGLProblemStandIn;
    }
    if (!m_sceneView)
        return;
    // The GL objects of the scene view belong to this widget's context.
    makeCurrent();
    m_sceneView.reset();
    doneCurrent();
}

void StageGLView::leaveWindow()
{
    QWidget* host = parentWidget();
    if (!host || !m_openGLProblemStandIn)
        return;
    m_openGLProblemStandIn->setParent(host);
    m_isLeavingWindow = true;
    setParent(nullptr);
    m_isLeavingWindow = false;
    // A layout that takes the view is given the stand-in once the view's item is in it; without
    // one the stand-in fills the host, behind everything else in it, as the view does.
    QTimer::singleShot(0, m_openGLProblemStandIn, [this, host = QPointer<QWidget>(host)] {
        if (!host)
            return;
        if (host->layout())
            delete host->layout()->replaceWidget(this, m_openGLProblemStandIn);
    });
    if (!host->layout()) {
        m_openGLProblemStandIn->setGeometry(host->rect());
        m_openGLProblemStandIn->lower();
        host->installEventFilter(
            new StageViewWatch(m_openGLProblemStandIn, [this](QObject* watched, QEvent::Type type) {
                auto* resized = qobject_cast<QWidget*>(watched);
                if (type != QEvent::Resize || !resized || resized->layout() || !m_openGLProblemStandIn)
                    return;
                m_openGLProblemStandIn->setGeometry(resized->rect());
                m_openGLProblemStandIn->lower();
            }));
    }
    m_openGLProblemStandIn->setVisible(m_standInShown);
}

void StageGLView::setVisible(bool visible)
{
    if (!m_openGLProblemStandIn || m_isLeavingWindow) {
        QOpenGLWidget::setVisible(visible && !m_openGLProblemStandIn);
        return;
    }
    m_standInShown = visible;
    if (m_openGLProblemStandIn->parentWidget())
        m_openGLProblemStandIn->setVisible(visible);
}

void StageGLView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    if (!m_stageWatch)
        m_stageWatch = m_stage.watchStage();
}

void StageGLView::hideEvent(QHideEvent* event)
{
    QOpenGLWidget::hideEvent(event);
    m_stageWatch.reset();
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
    // A context that did not start leaves the view blank rather than OSG drawing into none.
    if (m_openGLProblem || !context() || !context()->isValid())
        return;
    m_sceneView = std::make_unique<platform::SceneView>(
        std::lround(width() * devicePixelRatioF()), std::lround(height() * devicePixelRatioF()));
}

void StageGLView::resizeGL(int width, int height)
{
    // Qt gives the size in points; the framebuffer has the screen's pixels.
    if (m_sceneView)
        m_sceneView->resize(
            std::lround(width * devicePixelRatioF()), std::lround(height * devicePixelRatioF()));
}

void StageGLView::paintGL()
{
    if (!m_sceneView || m_openGLProblem)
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
