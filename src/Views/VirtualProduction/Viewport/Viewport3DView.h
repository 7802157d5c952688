// The studio viewport: the stage drawn through its own work camera in a stage view, on demand
// (a change of the stage, its objects, a transform, or a live wall's new picture; never in a
// loop). Drags orbit (left), pan (middle, or with Shift), scrolls orbit (Shift: pan, Ctrl: zoom),
// touchpad pinches zoom and twists roll; a click selects or places with the current tool; a
// context click offers the object or empty-space commands; a dropped catalog id adds that asset.
// The pointer transforms: while a keyboard transform runs the pointer drives it (the screen feeds
// its moves to the controller), a left click or drag ends it confirmed and a context click
// cancels it; otherwise a left drag that starts on a selected object moves the selection (along
// the axis kept from the last transform, through the controller's click-and-drag) instead of
// orbiting. A selected object's outline pulses while the viewport is drawn, and the object under
// the bare pointer glows. Main thread only.
#pragma once

#include "Views/VirtualProduction/Viewport/PointerGesture.h"
#include "Views/VirtualProduction/Viewport/StageGLView.h"
#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <memory>

class QMenu;
class QTimer;

namespace tessaroy::studio {
class TransformController;
}

namespace tessaroy::views {

class Viewport3DView final : public StageGLView {
    Q_OBJECT
public:
    Viewport3DView(studio::VirtualStudioManager& stage, VirtualProductionState& state,
        studio::TransformController& transformController, QWidget* parent = nullptr);
    ~Viewport3DView() override;

    // What a plain or modified click at the point does, as the mouse does it.
    void click(QPointF point, Qt::KeyboardModifiers modifiers);
    // Adds the catalog asset whose id is `text` at the floor point under `point`; false when no
    // asset has that id or no floor lies there.
    bool drop(const QString& text, QPointF point);
    // The menu a context click at the point opens (object or empty-space commands).
    std::unique_ptr<QMenu> contextMenu(QPointF point);

Q_SIGNALS:
    void pointerMoved(QPointF point);

protected:
    void clicked(QPointF point, Qt::KeyboardModifiers modifiers) override { click(point, modifiers); }
    void cameraMoved() override;
    void prepareFrame() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The object under the bare pointer is the highlighted one.
    void hoverAt(QPointF point);
    void addObjectMenu(QMenu& menu, const std::shared_ptr<studio::StudioObject>& object);
    void addEmptySpaceMenu(QMenu& menu, QPointF point);

    VirtualProductionState& m_state;
    studio::TransformController& m_transform;
    PointerGesture m_gesture;
    std::weak_ptr<studio::StudioObject> m_hovered;
    // The next frame of a moving outline, at most this often.
    QTimer* m_outlineFrame;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
