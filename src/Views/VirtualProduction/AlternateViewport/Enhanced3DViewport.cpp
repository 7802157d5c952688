/*
 * Turns pointer, key, wheel, pinch and drag input into changes of the work camera, the selection
 * and the stage. A running modal transform comes first: clicks confirm it, bare moves drive it,
 * and a context click cancels it. Otherwise the pointer gesture is offered a press before the base
 * class, and a click selects or places according to the workspace's tool. The handlers here that
 * change the camera rig end in cameraMoved(), which keeps the axis gizmo and the picture in step.
 */
#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"

#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/Viewport/ViewportPicking.h"
#include "Views/VirtualProduction/Workspace/AxisGizmo.h"

#include "Studio/Transform/TransformController.h"
#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace tessaroy::views {

namespace {

constexpr float enhancedViewportZoomOut = 1.1f;
constexpr float enhancedViewportZoomIn = 0.9f;

// The stage's kind of the same name as the workspace's placing tool.
std::optional<studio::StudioTool> enhancedViewportStudioTool(StudioToolType tool)
{
    // No default case, so a compiler can warn when a tool is added without a mapping. An empty
    // result means that the tool places nothing; the return after the switch covers values outside
    // the enumeration.
    switch (tool) {
    case StudioToolType::select:
        return std::nullopt;
    case StudioToolType::ledWall:
        return studio::StudioTool::ledWall;
    case StudioToolType::camera:
        return studio::StudioTool::camera;
    case StudioToolType::setPiece:
        return studio::StudioTool::setPiece;
    case StudioToolType::light:
        return studio::StudioTool::light;
    case StudioToolType::staging:
        return studio::StudioTool::staging;
    }
    return std::nullopt;
}

} // namespace

// The gesture takes the transform's controller, so m_transform must stay declared before
// m_gesture. The stage and the workspace state are held by reference and must outlive the
// viewport.
Enhanced3DViewport::Enhanced3DViewport(studio::VirtualStudioManager& stage, StudioWorkspaceState& state, QWidget* parent)
    : StageGLView(stage, cameraNodeName, parent)
    , m_state(state)
    , m_transform(stage, state)
    , m_gesture(stage, state.selectedObjects, m_transform.controller())
    , m_dropBorder(new QFrame(this))
{
    setObjectName(QStringLiteral("workspaceViewport"));
    setAccessibleName(tr("Workspace Viewport"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    m_dropBorder->setObjectName(QStringLiteral("workspaceViewportDropBorder"));
    m_dropBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropBorder->setStyleSheet(
        QStringLiteral("QFrame { border: 2px solid %1; background: transparent; }").arg(ScreenColors::blue.name()));
    m_dropBorder->hide();
    // A stage camera under transform is no studio object the view watches, so the transform's
    // every step asks for a new picture.
    m_subscriptions += m_transform.controller().objectWillChange.connect(this, [this] { requestFrame(); });
    // didChange reports later changes only, so the current mode is also applied once by hand
    // below.
    m_subscriptions += state.viewMode.didChange.connect(
        this, [this](ViewMode mode) { setWireframe(mode == ViewMode::wireframe); });
    setWireframe(state.viewMode.get() == ViewMode::wireframe);
    m_subscriptions += platform::NotificationCenter::shared().addObserver(
        AxisGizmo::snapToView, [this](const platform::Notification& request) { snapTo(request); });
    // Gives the gizmo a starting orientation; without it, it would hear nothing from here until
    // the first camera move.
    AxisGizmo::postCameraDidMove(m_rig.cameraNode().worldTransform());
}

Enhanced3DViewport::~Enhanced3DViewport() = default;

// Code that changes m_rig directly, as snapTo(), wheelEvent() and event() do, must call this
// afterwards, or the gizmo and the picture keep showing the old camera.
void Enhanced3DViewport::cameraMoved()
{
    AxisGizmo::postCameraDidMove(m_rig.cameraNode().worldTransform());
    requestFrame();
}

void Enhanced3DViewport::snapTo(const platform::Notification& request)
{
    const auto view = AxisGizmo::requestedView(request);
    if (!view)
        return;
    // The angles are in radians, so a quarter turn is about 1.571. Front is zero on both; the
    // right view uses the first angle and the top view the second.
    constexpr float quarterTurn = std::numbers::pi_v<float> / 2;
    switch (*view) {
    case AxisGizmo::ViewType::front:
        m_rig.look(0, 0);
        break;
    case AxisGizmo::ViewType::top:
        m_rig.look(0, quarterTurn);
        break;
    case AxisGizmo::ViewType::right:
        m_rig.look(quarterTurn, 0);
        break;
    case AxisGizmo::ViewType::home:
        m_rig.home();
        break;
    }
    cameraMoved();
}

void Enhanced3DViewport::click(QPointF point)
{
    // Tested before the tool, so a click that ends a transform neither changes the selection nor
    // places an object.
    if (m_transform.isTransforming())
        m_transform.confirm();
    else if (m_state.selectedTool.get() == StudioToolType::select)
        select(point);
    else
        place(point);
}

void Enhanced3DViewport::select(QPointF point)
{
    // One object or camera at a time: a click on a selected one takes it out, on another makes it
    // the only one. The objects' own highlights belong to the studio screen's selection.
    const StagePick pick = pickAt(m_stage, viewpoint(), point);
    // A click on nothing clears the selection, while a hit that has no id, further down, leaves it
    // as it was.
    if (!pick.hitSomething) {
        m_state.selectedObjects = std::set<QUuid> {};
        return;
    }
    const auto id = pick.id();
    if (!id)
        return;
    std::set<QUuid> ids = m_state.selectedObjects.get();
    // With A and B selected, a click on A leaves B, and a click on an unselected C leaves only C.
    if (ids.contains(*id))
        ids.erase(*id);
    else
        ids = {*id};
    m_state.selectedObjects = std::move(ids);
}

void Enhanced3DViewport::place(QPointF point)
{
    const auto tool = enhancedViewportStudioTool(m_state.selectedTool);
    const auto at = floorPoint(point);
    // Nothing is added unless the tool has a stage kind and the pointer's ray meets the floor.
    if (tool && at)
        m_stage.addObject(*tool, *at);
}

std::optional<osg::Vec3d> Enhanced3DViewport::floorPoint(QPointF point) const
{
    // Snapping is off here, so an object placed by a click stands exactly under the pointer even
    // while the workspace snaps to its grid; dropPoint() is the one that follows that setting.
    return placementPoint(viewpoint(), point, false, 0);
}

std::optional<osg::Vec3d> Enhanced3DViewport::dropPoint(QPointF point) const
{
    return placementPoint(viewpoint(), point, m_state.snapToGrid, m_state.gridSize);
}

// Shared by this viewport's own drops and by DraggingDestinationView. The point is in viewport
// coordinates, and both the id and the floor are checked before the stage is touched.
bool Enhanced3DViewport::dropSetPiece(const QString& assetID, QPointF point)
{
    const auto* piece = setPieceWithID(assetID);
    const auto at = dropPoint(point);
    if (!piece || !at)
        return false;
    m_stage.addSetPieceFromAsset(*piece, *at);
    return true;
}

std::unique_ptr<QMenu> Enhanced3DViewport::contextMenu()
{
    // The menu is also a child of the viewport. A caller that lets the pointer go deletes it,
    // which Qt allows for a child; one that shows it must keep it alive while it is open.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("workspaceViewportMenu"));
    menu->setAccessibleName(tr("Viewport Commands"));
    // Nothing is placed from here yet: the item shows what the menu will hold, disabled.
    menu->addAction(tr("Add Set Piece"))->setEnabled(false);
    return menu;
}

// Asks whether the border itself is hidden, not whether it is on screen, so the answer holds even
// while the viewport is not shown.
bool Enhanced3DViewport::isShowingDropBorder() const { return !m_dropBorder->isHidden(); }

void Enhanced3DViewport::clicked(QPointF point, Qt::KeyboardModifiers) { click(point); }

void Enhanced3DViewport::resizeEvent(QResizeEvent* event)
{
    // The border is in no layout, so it has to be resized by hand.
    m_dropBorder->setGeometry(rect());
    StageGLView::resizeEvent(event);
}

// Returns whether the key is taken, and acts on it only when `act` is true, so event() can ask in
// advance and get the same answer as keyPressEvent(). G, R and S are taken at any time; the axis
// keys, Return and Escape only during a transform, so X with none running is passed on.
bool Enhanced3DViewport::handleTransformKey(int key, bool act)
{
    // By key, so Shift, Ctrl or Alt with a letter act as the letter.
    const auto enter = [&](TransformMode mode) {
        // A key event carries no pointer position, so it is read from the cursor and mapped to the
        // viewport coordinates that follow() is also given.
        if (act)
            m_transform.enter(mode, QPointF(mapFromGlobal(QCursor::pos())));
        return true;
    };
    const auto whileTransforming = [&](auto action) {
        if (!m_transform.isTransforming())
            return false;
        if (act)
            action();
        return true;
    };
    switch (key) {
    case Qt::Key_G:
        return enter(TransformMode::move);
    case Qt::Key_R:
        return enter(TransformMode::rotate);
    case Qt::Key_S:
        return enter(TransformMode::scale);
    case Qt::Key_X:
        return whileTransforming([this] { m_transform.setAxis(TransformAxis::x); });
    case Qt::Key_Y:
        return whileTransforming([this] { m_transform.setAxis(TransformAxis::y); });
    case Qt::Key_Z:
        return whileTransforming([this] { m_transform.setAxis(TransformAxis::z); });
    case Qt::Key_Return:
        return whileTransforming([this] { m_transform.confirm(); });
    case Qt::Key_Escape:
        return whileTransforming([this] { m_transform.cancel(); });
    default:
        return false;
    }
}

void Enhanced3DViewport::keyPressEvent(QKeyEvent* event)
{
    if (handleTransformKey(event->key(), true)) {
        event->accept();
        requestFrame(); // an axis's gizmo comes and goes with no object changing
    } else
        StageGLView::keyPressEvent(event);
}

void Enhanced3DViewport::mousePressEvent(QMouseEvent* event)
{
    // A running mode keeps the press: its click confirms, its drag moves the camera.
    if (!m_transform.isTransforming() && m_gesture.press(*event, viewpoint())) {
        // The base class does not see this press, so the focus is taken here; the transform keys
        // need it.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    StageGLView::mousePressEvent(event);
}

void Enhanced3DViewport::mouseMoveEvent(QMouseEvent* event)
{
    // The gesture comes first, so a drag it is running reaches neither the transform nor the
    // camera.
    if (m_gesture.move(event->position())) {
        event->accept();
        return;
    }
    // A running transform follows the bare pointer; a drag still moves the camera.
    if (m_transform.isTransforming() && event->buttons() == Qt::NoButton) {
        event->accept();
        m_transform.follow(event->position());
        return;
    }
    StageGLView::mouseMoveEvent(event);
}

void Enhanced3DViewport::mouseReleaseEvent(QMouseEvent* event)
{
    // The callback captures the event by reference, so it must run before release() returns. It
    // calls click() directly, without going through the base class and clicked().
    if (m_gesture.release(*event, [&] { click(event->position()); }))
        event->accept();
    else
        StageGLView::mouseReleaseEvent(event);
}

void Enhanced3DViewport::wheelEvent(QWheelEvent* event)
{
    // Taken whatever its size, so no scroll reaches a view behind; scrolling up moves the camera away.
    event->accept();
    const double dy = scrollPoints(*event).y();
    // Movement up to and including the threshold is ignored. Beyond it only the direction counts:
    // a long scroll event zooms by the same factor as a short one.
    if (std::abs(dy) <= scrollThreshold)
        return;
    m_rig.zoom(dy > 0 ? enhancedViewportZoomOut : enhancedViewportZoomIn);
    cameraMoved();
}

bool Enhanced3DViewport::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The transform keys win over the window's shortcuts while the viewport has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary press, which then acts in
        // keyPressEvent(). Passing false here keeps it from acting twice.
        if (handleTransformKey(key->key(), false)) {
            key->accept();
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_rig.magnify(static_cast<float>(gesture->value()));
            cameraMoved();
            return true;
        }
    }
    return StageGLView::event(event);
}

void Enhanced3DViewport::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (m_transform.isTransforming()) {
        m_transform.cancel();
        return;
    }
    // popup() returns while the menu is still open, so ownership is released and the menu deletes
    // itself on closing. If the viewport goes first, it takes the menu with it as its child.
    QPointer<QMenu> menu = contextMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void Enhanced3DViewport::dragEnterEvent(QDragEnterEvent* event)
{
    if (ViewportInteraction::takeDragEntering(*event))
        m_dropBorder->show();
}

void Enhanced3DViewport::dragMoveEvent(QDragMoveEvent* event) { ViewportInteraction::followDragMoving(*event); }

void Enhanced3DViewport::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropBorder->hide();
    ViewportInteraction::announceDragLeaving(*event);
}

void Enhanced3DViewport::dropEvent(QDropEvent* event)
{
    m_dropBorder->hide();
    // No leave event follows a drop, so the exit is announced here, and before the drop is tried,
    // so the overlays clear even when it is refused.
    ViewportInteraction::postDragExited();
    if (!event->mimeData()->hasText() || !dropSetPiece(event->mimeData()->text(), event->position())) {
        event->ignore();
        return;
    }
    // Reports a copy to the drag's source, so that it does not treat its item as moved away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace tessaroy::views
