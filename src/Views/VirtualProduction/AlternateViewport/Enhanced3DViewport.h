// The studio workspace's viewport: the stage drawn through a work camera of its own, beside (and
// in step with) the studio viewport. Drags orbit and pan, but a left drag that starts on the
// selection moves it (PointerGesture); the wheel and pinches zoom; a click selects an object or a
// stage camera or, with a placing tool, adds the tool's first catalog entry on the floor; a context
// click opens a small menu; a dragged set-piece id is dropped on the floor, snapped to the grid
// when snapping; G, R and S start a modal transform of the selection (ModalTransform) that the
// bare pointer drives and X, Y and Z constrain, Return or a click confirm and Escape or a context
// click cancel. Drags and
// transforms are announced to the overlays (ViewportInteraction). Its camera is reported to the
// axis gizmo after every move, and a standard view the gizmo asks for is taken at once. Reads and writes the
// workspace's tool, transform mode, view mode, selection, grid size and snapping. Main thread only.
#pragma once

#include "Views/VirtualProduction/AlternateViewport/ModalTransform.h"
#include "Views/VirtualProduction/Viewport/PointerGesture.h"
#include "Views/VirtualProduction/Viewport/StageGLView.h"
#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include <osg/Vec3d>

#include <memory>
#include <optional>

class QFrame;
class QMenu;

namespace tessaroy::platform {
struct Notification;
}

namespace tessaroy::views {

class Enhanced3DViewport final : public StageGLView {
    Q_OBJECT
public:
    using TransformAxis = ModalTransform::TransformAxis;
    inline static const QString cameraNodeName = QStringLiteral("enhanced_viewport_camera");

    Enhanced3DViewport(studio::VirtualStudioManager& stage, StudioWorkspaceState& state, QWidget* parent = nullptr);
    ~Enhanced3DViewport() override;

    ModalTransform& transform() { return m_transform; }
    const ModalTransform& transform() const { return m_transform; }

    // What a click at the point does: confirms a running transform, else selects or places.
    void click(QPointF point);
    // The floor point under the point; none where the pointer's ray misses the floor.
    std::optional<osg::Vec3d> floorPoint(QPointF point) const;
    // Where a drop at the point lands: the floor point, on the grid while snapping.
    std::optional<osg::Vec3d> dropPoint(QPointF point) const;
    // Adds the set piece whose id is exactly `assetID` at the drop point; false when none has it
    // or there is no floor under the point.
    bool dropSetPiece(const QString& assetID, QPointF point);
    // The menu a context click opens while no transform runs.
    std::unique_ptr<QMenu> contextMenu();
    bool isShowingDropBorder() const;

protected:
    void clicked(QPointF point, Qt::KeyboardModifiers modifiers) override;
    // Tells the axis gizmo where the camera now looks.
    void cameraMoved() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    // True for the keys of the transform table (which act), false for those passed on.
    bool handleTransformKey(int key, bool act);
    void snapTo(const platform::Notification& request);
    void select(QPointF point);
    void place(QPointF point);

    StudioWorkspaceState& m_state;
    ModalTransform m_transform;
    PointerGesture m_gesture;
    QFrame* m_dropBorder;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
