#include "Views/VirtualProduction/Viewport/StageGLView.h"

#include "Platform/Observe/RenderedFrameCounter.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Scene/SceneRenderThread.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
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
// The stage is drawn at no more than 30 frames a second, fewer on a slower screen.
constexpr double stageViewFramesPerSecond = 30;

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

// The picture's memory as an image: its BGRA bytes are the image's 0xAARRGGBB words.
QImage imageOver(const platform::PixelBuffer& picture)
{
    const auto plane = picture.plane(0);
    return QImage(plane.data, picture.width(), picture.height(), static_cast<qsizetype>(plane.bytesPerRow),
        QImage::Format_RGB32);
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
    , m_pacer(clock, scheduler,
          [this] {
              if (isVisible())
                  drawFrame();
          })
    , m_coveredRepaint(clock, scheduler, [this] { update(); })
{
    m_coveredRepaint.setInterval(coveredRepaintInterval);
    // Every pixel comes from the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_stageSubscriptions += stage.objectWillChange.connect(this, [this] { scheduleFollowStage(); });
    followStage();
    m_openGLProblem = stageViewOpenGLProblem();
    if (!m_openGLProblem) {
        // The thread calls back for each picture; the view's queue drops the call once it is gone.
        auto renderer
            = platform::SceneRenderThread::make(1, 1, platform::SceneRenderer::Purpose::editing, [this] {
                  QMetaObject::invokeMethod(
                      this, [this] { showPicture(m_renderer->latestFrame()); }, Qt::QueuedConnection);
              });
        if (renderer) {
            m_renderer = std::move(*renderer);
            return;
        }
        m_openGLProblem = renderer.error();
    }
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
    // Joined before the members it calls back into go.
    m_renderer.reset();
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
    if (m_wireframe == wireframe)
        return;
    m_wireframe = wireframe;
    if (!m_renderer)
        return;
    m_renderer->setWireframe(wireframe);
    requestFrame();
}

void StageGLView::requestFrame()
{
    if (m_openGLProblem || !isVisible())
        return;
    const QScreen* display = screen();
    m_pacer.setInterval(std::max(FramePacer::intervalForRate(display ? display->refreshRate() : 0),
        FramePacer::intervalForRate(stageViewFramesPerSecond)));
    m_pacer.request();
}

QImage StageGLView::grabFramebuffer()
{
    m_pacer.drawnNow();
    if (auto snapshot = frameToDraw())
        showPicture(m_renderer->drawAndWait(std::move(snapshot)));
    return m_picture ? imageOver(*m_picture).copy() : QImage();
}

std::shared_ptr<const platform::SceneSnapshot> StageGLView::frameToDraw()
{
    if (!m_renderer)
        return nullptr;
    // Qt gives the size in points; the picture has the screen's pixels.
    const qreal pixelRatio = devicePixelRatioF();
    const QSize pixels(std::max(1, static_cast<int>(std::lround(width() * pixelRatio))),
        std::max(1, static_cast<int>(std::lround(height() * pixelRatio))));
    if (pixels != m_renderSize) {
        m_renderSize = pixels;
        m_renderer->resize(pixels.width(), pixels.height());
    }
    prepareFrame();
    auto snapshot = platform::SceneSnapshot::take(
        m_stage.scene(), m_rig.cameraNode(), m_textures, platform::SceneSnapshot::Contents::setAndEditorAids);
    ++m_framesDrawn;
    return snapshot;
}

void StageGLView::drawFrame()
{
    if (!m_renderer)
        return;
    // One waits at most: a newer snapshot would only replace it, its copy wasted.
    if (m_renderer->hasWaitingSnapshot()) {
        m_pacer.request();
        return;
    }
    if (auto snapshot = frameToDraw())
        m_renderer->draw(std::move(snapshot));
}

void StageGLView::showPicture(platform::SharedPixelBuffer picture)
{
    if (!picture || picture == m_picture)
        return;
    m_picture = std::move(picture);
    platform::RenderedFrameCounter::frameRendered();
    if (!m_uncoveredArea || m_uncoveredArea->contains(rect())) {
        update();
        return;
    }
    update(*m_uncoveredArea);
    m_coveredRepaint.request();
}

void StageGLView::setUncoveredArea(std::optional<QRect> area)
{
    m_uncoveredArea = area;
}

void StageGLView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Painted where it lies, without a copy.
    QImage picture = imageOver(*m_picture);
    picture.setDevicePixelRatio(devicePixelRatioF());
    if (picture.deviceIndependentSize().toSize() != size())
        painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPointF(0, 0), picture);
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
        if (auto* loop = m_stage.feedLoopOf(object))
            m_objectSubscriptions += loop->pictureShown.connect(this, [this] { requestFrame(); });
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
