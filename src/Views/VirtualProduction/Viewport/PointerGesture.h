// The left button's transform gestures over a stage viewport. A press on the selection (an object
// or a stage camera's body) moves it once the pointer has gone past the drag threshold: along the
// axis kept from the last transform through the controller's click-and-drag when one is locked,
// else as a move across the floor that follows the pointer; the release confirms it. A press while a
// transform runs ends it confirmed on release. A press on the selection that never became a drag is a click.
// A Shift press, or one anywhere else, is the view's (it orbits or pans). Owned by its viewport, which
// forwards its left-button events; main thread only.
#pragma once

#include "Views/VirtualProduction/Viewport/ViewportPicking.h"

#include <QPointF>

#include <functional>

class QMouseEvent;

namespace tessaroy::studio {
class TransformController;
}

namespace tessaroy::views {

class PointerGesture {
public:
    PointerGesture(const studio::VirtualStudioManager& stage, const ObjectSelection& selection,
        studio::TransformController& transform);

    // True when the press began a gesture, which then takes the moves and the release.
    bool press(const QMouseEvent& event, const platform::SceneViewpoint& view);
    // True when the move belonged to a gesture.
    bool move(QPointF point);
    // True when the release ended a gesture; a press on the selection that did not move it is
    // then a click, which `click` makes.
    bool release(const QMouseEvent& event, const std::function<void()>& click);

private:
    enum class Kind {
        none,
        endingTransform, // pressed during a transform: the release confirms it
        controllerDrag, // armed by the controller's click-and-drag (an axis is locked)
        selectionDrag, // moves the selection once past the threshold
    };

    const studio::VirtualStudioManager& m_stage;
    const ObjectSelection& m_selection;
    studio::TransformController& m_transform;
    Kind m_kind = Kind::none;
    QPointF m_pressPoint;
};

} // namespace tessaroy::views
