#include "Views/VirtualProduction/Viewport/StageGLView.h"

#include "Platform/Observe/RenderedFrameCounter.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Scene/SceneView.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QScreen>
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
    : StageGLView(
        stage, cameraNodeName, parent, platform::SystemHostClock::shared(), platform::QtScheduler::shared())
{
}

StageGLView::StageGLView(studio::VirtualStudioManager& stage, const QString& cameraNodeName, QWidget* parent,
    platform::HostClock& clock, platform::Scheduler& scheduler)
    : QWidget(parent)
    , m_stage(stage)
    , m_rig(stage.scene(), cameraNodeName)
    , m_pacer(clock, scheduler, [this] {
        if (isVisible())
            drawFrame();
    })
{
    // Every pixel comes from the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    if (!m_context || !makeContextCurrent())
        return;
    // The GL objects of the scene view and the framebuffer belong to this view's context.
    m_sceneView.reset();
    m_framebuffer.reset();
    m_context->doneCurrent();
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
        QWidget::setVisible(visible && !m_openGLProblemStandIn);
        return;
    }
    m_standInShown = visible;
    if (m_openGLProblemStandIn->parentWidget())
        m_openGLProblemStandIn->setVisible(visible);
}

void StageGLView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_stageWatch)
        m_stageWatch = m_stage.watchStage();
    // What changed while hidden was not drawn.
    requestFrame();
}

void StageGLView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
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
    requestFrame();
}

void StageGLView::requestFrame()
{
    if (m_openGLProblem || !isVisible())
        return;
    const QScreen* display = screen();
    m_pacer.setInterval(FramePacer::intervalForRate(display ? display->refreshRate() : 0));
    m_pacer.request();
}

QImage StageGLView::grabFramebuffer()
{
    m_pacer.drawnNow();
    drawFrame();
    return m_picture;
}

bool StageGLView::makeContextCurrent()
{
    return m_context->makeCurrent(m_surface.get());
}

bool StageGLView::drawFrame()
{
    if (m_openGLProblem)
        return false;
    if (!m_context) {
        m_context = std::make_unique<QOpenGLContext>();
        m_surface = std::make_unique<QOffscreenSurface>();
        // A context that does not start leaves the view blank rather than OSG drawing into none.
        if (!m_context->create())
            return false;
        m_surface->setFormat(m_context->format());
        m_surface->create();
    }
    if (!m_surface->isValid() || !makeContextCurrent())
        return false;
    // Qt gives the size in points; the picture has the screen's pixels.
    const qreal pixelRatio = devicePixelRatioF();
    const QSize pixels(std::max(1, static_cast<int>(std::lround(width() * pixelRatio))),
        std::max(1, static_cast<int>(std::lround(height() * pixelRatio))));
    if (!m_framebuffer || m_framebuffer->size() != pixels) {
        m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(
            pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (m_sceneView)
            m_sceneView->resize(pixels.width(), pixels.height());
        else
            m_sceneView = std::make_unique<platform::SceneView>(pixels.width(), pixels.height());
        m_picture = QImage(pixels, QImage::Format_RGB32);
    }
    m_framebuffer->bind();
    paintGL();
    // GL's rows run bottom up, and its BGRA bytes are the picture's 0xAARRGGBB words.
    m_framebuffer->bind();
    QOpenGLFunctions* gl = m_context->functions();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, pixels.width(), pixels.height(), GL_BGRA, GL_UNSIGNED_BYTE, m_picture.bits());
    m_framebuffer->release();
    m_context->doneCurrent();
    m_picture.mirror(false, true);
    m_picture.setDevicePixelRatio(pixelRatio);
    update();
    return true;
}

unsigned StageGLView::defaultFramebufferObject() const
{
    return m_framebuffer ? m_framebuffer->handle() : 0;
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

void StageGLView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull() || m_picture.deviceIndependentSize().toSize() != size())
        painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawImage(QPointF(0, 0), m_picture);
}

void StageGLView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    requestFrame();
}

void StageGLView::scheduleFollowStage()
{
    requestFrame();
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
            m_objectSubscriptions += loop->feed()->previewImage.didChange.connect(
                this, [this](const QImage&) { requestFrame(); });
    }
    requestFrame();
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
    QWidget::leaveEvent(event);
}

} // namespace tessaroy::views
