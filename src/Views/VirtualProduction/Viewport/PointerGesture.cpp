/*
 * Decides at the press which kind of gesture the left button makes, then steers the transform
 * controller by that kind until the release. The press stores the kind and its point; moves and
 * the release act on them, and report false when no gesture is running. Whether a transform is
 * active is always read from the controller, not tracked here.
 */
#include "Views/VirtualProduction/Viewport/PointerGesture.h"

#include "Studio/Transform/CameraTransformHandle.h"
#include "Studio/Transform/TransformController.h"

#include <QMouseEvent>

#include <cmath>
#include <utility>

namespace tessaroy::views {

PointerGesture::PointerGesture(const studio::VirtualStudioManager& stage, const ObjectSelection& selection,
    studio::TransformController& transform)
    : m_stage(stage)
    , m_selection(selection)
    , m_transform(transform)
{
}

bool PointerGesture::press(const QMouseEvent& event, const platform::SceneViewpoint& view)
{
    // Drops a gesture whose release never arrived, so each press starts afresh.
    m_kind = Kind::none;
    if (event.button() != Qt::LeftButton || (event.modifiers() & Qt::ShiftModifier)
        || m_transform.isDistanceScaling)
        return false;
    const QPointF point = event.position();
    m_pressPoint = point;
    // Checked before picking, so during a transform a press anywhere, even off the selection, ends
    // it.
    if (m_transform.isActive) {
        m_kind = Kind::endingTransform;
        return true;
    }
    const StagePick pick = pickAt(m_stage, view, point);
    const auto id = pick.id();
    if (!id || !m_selection->contains(*id))
        return false;
    // The controller knows a camera under transform by its id, which the handle carries.
    const auto target = pick.object ? pick.object : studio::CameraTransformHandle::make(pick.camera);
    // The controller has first claim on the press; only when it declines does the floor drag
    // apply.
    m_kind = m_transform.handleMouseDown(point, target) ? Kind::controllerDrag : Kind::selectionDrag;
    return true;
}

bool PointerGesture::move(QPointF point)
{
    switch (m_kind) {
    case Kind::none:
        return false;
    case Kind::endingTransform:
        return true;
    case Kind::controllerDrag:
        m_transform.handleMouseDrag(point);
        return true;
    case Kind::selectionDrag: {
        // Measured from the press, not the last move, so slow movement still adds up to the
        // threshold.
        const QPointF travel = point - m_pressPoint;
        if (!m_transform.isActive
            && std::hypot(travel.x(), travel.y()) > studio::TransformController::minimumDragDistance)
            m_transform.startFloorDrag(
                transformTargetsOf(m_stage, m_selection.get()), m_pressPoint, m_stage.scene());
        // Not an else: the move that starts the drag also updates it, and nothing is updated if
        // the start did not make the transform active.
        if (m_transform.isActive)
            m_transform.updateMouseTransform(point);
        // Claimed even below the threshold, so the caller can keep the view from orbiting under a
        // press on the selection.
        return true;
    }
    }
    return false;
}

bool PointerGesture::release(const QMouseEvent& event, const std::function<void()>& click)
{
    // Cleared before the calls below, so a press or release they cause finds no old gesture.
    const Kind kind = std::exchange(m_kind, Kind::none);
    if (event.button() != Qt::LeftButton || kind == Kind::none)
        return false;
    // Read before the controller ends the transform, as the click test below needs the state at
    // release.
    const bool transformed = m_transform.isActive;
    if (kind == Kind::controllerDrag)
        m_transform.handleMouseUp();
    else if (transformed)
        m_transform.confirmTransform();
    // A press that was meant to end a transform is not a click, even if the transform has already
    // stopped by the release.
    if (!transformed && kind != Kind::endingTransform)
        click();
    return true;
}

} // namespace tessaroy::views
