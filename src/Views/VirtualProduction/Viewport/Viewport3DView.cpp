/*
 * Turns Qt's mouse, wheel, touchpad, menu and drop events into changes of the camera, the
 * selection and the stage. Presses, moves and releases are offered to the pointer gesture first
 * and reach the base class's camera handling only if it declines them. Wheel, pinch, twist and
 * focus commands change the rig and must then call cameraMoved(), which copies the angles to the
 * shared state and asks for a frame. Menu actions run after the menu was built, so they look up
 * their object or floor point again when chosen.
 */
#include "Views/VirtualProduction/Viewport/Viewport3DView.h"

#include "Views/VirtualProduction/Viewport/ViewportPicking.h"
#include "Views/VirtualProduction/Workspace/StudioSelectionOperations.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <numbers>
#include <utility>

namespace tessaroy::views {

namespace {

// A pulsing outline is drawn anew at most 10 times a second: the stage is drawn on the main
// thread, and a selection left in place must not keep it busy.
constexpr int outlineFrameMilliseconds = 100;

// Seconds since the first call, from one clock shared by all callers, so every outline is animated
// on the same time base.
double viewportSeconds()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e9;
}

// One notch of a wheel is 15 degrees, 120 units; a notch with Ctrl zooms by a tenth.
constexpr double viewportZoomPerWheelUnit = 0.1 / 120;

// Any one of the three keys is enough. Qt swaps Control and Meta on macOS, so testing both accepts
// Ctrl and Command there.
bool viewportTogglesSelection(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
}

} // namespace

Viewport3DView::Viewport3DView(studio::VirtualStudioManager& stage, VirtualProductionState& state,
    studio::TransformController& transformController, QWidget* parent)
    : StageGLView(stage, ViewportCameraRig::cameraNodeName, parent)
    , m_state(state)
    , m_transform(transformController)
    , m_gesture(stage, state.selectedObjects, transformController)
    , m_outlineFrame(new QTimer(this))
{
    // Single-shot: prepareFrame() starts it again while an outline still moves, so the frames stop
    // by themselves once none does.
    m_outlineFrame->setSingleShot(true);
    m_outlineFrame->setInterval(outlineFrameMilliseconds);
    connect(m_outlineFrame, &QTimer::timeout, this, &StageGLView::requestFrame);
    setObjectName(QStringLiteral("studioViewport"));
    setAccessibleName(tr("Studio Viewport"));
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt reports moves only while a button is held, and neither hovering nor
    // pointerMoved would work for a bare pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    m_subscriptions += transformController.objectWillChange.connect(this, [this] { requestFrame(); });
    m_subscriptions += state.viewMode.didChange.connect(
        this, [this](ViewportViewMode mode) { setWireframe(mode == ViewportViewMode::wireframe); });
    setWireframe(state.viewMode.get() == ViewportViewMode::wireframe);
    // Gives the state the rig's starting angles, so that the compass is right before the first
    // input.
    cameraMoved();
}

Viewport3DView::~Viewport3DView() = default;

// With the select tool the click picks; any other tool is itself the kind of object to add, and
// the modifiers play no part. Where placementPoint finds no point, nothing is added.
void Viewport3DView::click(QPointF point, Qt::KeyboardModifiers modifiers)
{
    const studio::StudioTool tool = m_state.selectedTool;
    if (tool == studio::StudioTool::select) {
        selectAt(m_stage, m_state.selectedObjects, viewpoint(), point, viewportTogglesSelection(modifiers));
        return;
    }
    if (const auto at = placementPoint(viewpoint(), point, m_state.snapToGrid, m_state.gridSize))
        m_stage.addObject(tool, *at);
}

bool Viewport3DView::drop(const QString& text, QPointF point)
{
    const auto at = placementPoint(viewpoint(), point, m_state.snapToGrid, m_state.gridSize);
    return at && placeAsset(m_stage, text, *at);
}

std::unique_ptr<QMenu> Viewport3DView::contextMenu(QPointF point)
{
    // The menu has two owners, the view as its parent and the returned pointer. Deleting it first
    // detaches it from the view, so the caller must drop or release the pointer while the view
    // still lives.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("studioViewportMenu"));
    menu->setAccessibleName(tr("Viewport Commands"));
    if (const auto object = objectUnder(m_stage, viewpoint(), point))
        addObjectMenu(*menu, object);
    else
        addEmptySpaceMenu(*menu, point);
    return menu;
}

void Viewport3DView::addObjectMenu(QMenu& menu, const std::shared_ptr<studio::StudioObject>& object)
{
    using studio::StudioTool;
    // Held weakly so an open menu does not keep a removed object alive; an action whose object is
    // gone does nothing.
    const std::weak_ptr<studio::StudioObject> weak = object;
    const auto onObject = [weak](auto act) {
        return [weak, act] {
            if (const auto alive = weak.lock())
                act(alive);
        };
    };
    menu.addAction(tr("Select %1").arg(object->name.get()), this,
        onObject([this](const auto& chosen) { selectOnly(m_stage, m_state.selectedObjects, *chosen); }));
    if (object->type.get() == StudioTool::ledWall) {
        menu.addSeparator();
        menu.addAction(tr("Connect to Camera"), this, onObject([](const auto& wall) {
            platform::NotificationCenter::shared().post(
                platform::NotificationNames::showLEDWallCameraFeedModal, wall.get());
        }));
        if (object->isDisplayingCameraFeed()) {
            menu.addAction(tr("Disconnect Camera"), this, onObject([this](const auto& wall) {
                // The wall's feed loop ends with its feed, so it never paints a picture again.
                m_stage.stopLEDWallFeed(wall);
                // Both steps come before the notification, so its listeners find the wall's feed
                // already stopped.
                wall->disconnectCameraFeed();
                platform::NotificationCenter::shared().post(
                    platform::NotificationNames::ledWallCameraFeedDisconnected, wall.get());
            }));
        }
        menu.addSeparator();
    }
    menu.addAction(tr("Focus on Object"), this, onObject([this](const auto& chosen) {
        // focus() keeps the angles and sets the distance to 10; cameraMoved() is needed here for
        // its frame.
        m_rig.focus(chosen->position.get());
        cameraMoved();
    }));
    menu.addAction(tr("Duplicate"), this,
        onObject([this](const auto& chosen) { addStudioObjectCopy(m_stage, *chosen, osg::Vec3d(2, 0, 2)); }));
    menu.addAction(tr("Delete"), this, onObject([this](const auto& chosen) {
        if (m_stage.deleteUnlockedObjects({chosen}, &m_state.selectedObjects).empty())
            return;
        // Copied, edited and assigned back whole, so the selection changes once. An id that is not
        // in the set is no error.
        std::set<QUuid> ids = m_state.selectedObjects.get();
        ids.erase(chosen->id);
        m_state.selectedObjects = std::move(ids);
    }));
    QAction* reset = menu.addAction(tr("Reset Transform"), this, onObject([](const auto& chosen) {
        chosen->position = osg::Vec3d();
        chosen->rotation = osg::Vec3d();
        chosen->scale = osg::Vec3d(1, 1, 1);
        // Called after all three values are set, so the node takes them together.
        chosen->updateNodeTransform();
    }));
    // A locked object keeps its place.
    reset->setEnabled(!object->isLocked.get());
}

void Viewport3DView::addEmptySpaceMenu(QMenu& menu, QPointF point)
{
    using studio::StudioTool;
    const std::array adds {std::pair {tr("Add LED Wall"), StudioTool::ledWall}, std::pair {tr("Add Camera"), StudioTool::camera},
        std::pair {tr("Add Set Piece"), StudioTool::setPiece}, std::pair {tr("Add Light"), StudioTool::light}};
    for (const auto& [title, tool] : adds) {
        // The floor point is worked out when the action is chosen, with the camera and grid
        // settings of that moment; only the widget position dates from the menu's opening.
        menu.addAction(title, this, [this, tool, point] {
            if (const auto at = placementPoint(viewpoint(), point, m_state.snapToGrid, m_state.gridSize))
                m_stage.addObject(tool, *at);
        });
    }
    menu.addAction(tr("Select All"), this, [this] { selectAll(m_stage, m_state.selectedObjects); });
    menu.addAction(tr("Deselect All"), this, [this] { deselectAll(m_stage, m_state.selectedObjects); });
}

void Viewport3DView::cameraMoved()
{
    // The screen's angles follow the camera; unchanged ones are not written.
    if (m_state.cameraAzimuth.get() != m_rig.azimuth())
        m_state.cameraAzimuth = m_rig.azimuth();
    if (m_state.cameraElevation.get() != m_rig.elevation())
        m_state.cameraElevation = m_rig.elevation();
    if (m_state.cameraRoll.get() != m_rig.roll())
        m_state.cameraRoll = m_rig.roll();
    // Asked for even when no angle changed, since panning and zooming move the camera without
    // touching the angles.
    requestFrame();
}

void Viewport3DView::prepareFrame()
{
    const double now = viewportSeconds();
    bool moving = false;
    // The call stands left of || on purpose: the other way round, the first moving object would
    // keep all later ones from being animated.
    for (const auto& object : m_stage.studioObjects.get())
        moving = object->animateHighlight(now) || moving;
    // A running timer is left alone, because start() would set it back. With frames arriving every
    // 16 ms during a drag, restarting each time would put off its timeout until the drag ended.
    if (moving && !m_outlineFrame->isActive())
        m_outlineFrame->start();
}

void Viewport3DView::hoverAt(QPointF point)
{
    const auto under = objectUnder(m_stage, viewpoint(), point);
    const auto before = m_hovered.lock();
    // Also true when both are null, so moving over empty space asks for no frames.
    if (under == before)
        return;
    if (before)
        before->setHighlighted(false);
    if (under)
        under->setHighlighted(true);
    m_hovered = under;
    requestFrame();
}

void Viewport3DView::leaveEvent(QEvent* event)
{
    if (const auto before = m_hovered.lock())
        before->setHighlighted(false);
    m_hovered.reset();
    StageGLView::leaveEvent(event);
}

void Viewport3DView::mousePressEvent(QMouseEvent* event)
{
    // When the gesture takes the press, the base class never sees it and starts no camera drag.
    if (m_gesture.press(*event, viewpoint())) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    StageGLView::mousePressEvent(event);
}

void Viewport3DView::mouseMoveEvent(QMouseEvent* event)
{
    // Sent before the gesture can end the handler, so listeners get every move, including those
    // the gesture takes.
    Q_EMIT pointerMoved(event->position());
    if (m_gesture.move(event->position()))
        return;
    if (event->buttons() == Qt::NoButton && !m_transform.isActive)
        hoverAt(event->position());
    // A running transform follows the pointer; the camera stays where it is.
    if (!m_transform.isActive || m_transform.isDistanceScaling)
        StageGLView::mouseMoveEvent(event);
}

void Viewport3DView::mouseReleaseEvent(QMouseEvent* event)
{
    // The lambda refers to the event, so the gesture may run it only during this call. A click the
    // gesture declines can still reach click() through the base class and clicked().
    if (m_gesture.release(*event, [&] { click(event->position(), event->modifiers()); }))
        event->accept();
    else
        StageGLView::mouseReleaseEvent(event);
}

void Viewport3DView::wheelEvent(QWheelEvent* event)
{
    const QPointF delta = scrollPoints(*event);
    if (std::abs(delta.x()) <= scrollThreshold && std::abs(delta.y()) <= scrollThreshold) {
        event->ignore();
        return;
    }
    const auto dx = static_cast<float>(delta.x());
    const auto dy = static_cast<float>(delta.y());
    // Ctrl wins over Shift when both are held. One notch (120 units) passes 0.1, which takes a
    // distance of 15 to 15 / 1.1, about 13.6; a notch back passes -0.1 and gives about 16.7.
    if (event->modifiers() & Qt::ControlModifier)
        m_rig.magnify(static_cast<float>(event->angleDelta().y() * viewportZoomPerWheelUnit));
    else if (event->modifiers() & Qt::ShiftModifier)
        m_rig.pan(dx, dy);
    else
        m_rig.scrollOrbit(dx, dy);
    cameraMoved();
    event->accept();
}

bool Viewport3DView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        // Both values are increments since the last event. Qt gives the twist in degrees and the
        // rig takes radians, of which it applies half: 90 degrees become 1.57 and roll the camera
        // by 0.785.
        if (gesture->gestureType() == Qt::ZoomNativeGesture)
            m_rig.magnify(static_cast<float>(gesture->value()));
        else if (gesture->gestureType() == Qt::RotateNativeGesture)
            m_rig.rotate(static_cast<float>(gesture->value() * std::numbers::pi / 180));
        else
            return StageGLView::event(event);
        cameraMoved();
        return true;
    }
    return StageGLView::event(event);
}

void Viewport3DView::contextMenuEvent(QContextMenuEvent* event)
{
    // During such a transform the context click means cancel, so no menu opens.
    if (m_transform.isActive && !m_transform.isDistanceScaling) {
        m_transform.cancelTransform();
        return;
    }
    const QPointF point = event->pos();
    // popup() returns at once, so a unique_ptr would delete the menu while it is open. Released,
    // it belongs to the view and deletes itself on closing.
    QPointer<QMenu> menu = contextMenu(point).release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void Viewport3DView::dragEnterEvent(QDragEnterEvent* event)
{
    // Any text is accepted for now; whether it names an asset is found out at the drop. Without
    // acceptance here Qt would deliver no drop.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void Viewport3DView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void Viewport3DView::dropEvent(QDropEvent* event)
{
    // Taken only once it added something, so the source learns of a refusal.
    if (!event->mimeData()->hasText() || !drop(event->mimeData()->text(), event->position())) {
        event->ignore();
        return;
    }
    // Reported as a copy, so a source that also offers a move does not remove its item.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace tessaroy::views
