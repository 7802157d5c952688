// The workspace viewport's keyboard transform of its selection (its objects and stage cameras).
// Entering stores each selected object's position, rotation and scale, sets the workspace's
// transform mode and posts transformStarted; from then on the pointer's travel over the viewport
// moves (across the floor), rotates (about the vertical) or scales (evenly) the unlocked ones,
// always from their values at entry, and an axis chosen with X, Y or Z constrains that travel (a
// studio TransformController does the work and draws the axis). Confirming keeps what the objects
// became, cancelling puts the stored values back. Both end with transformEnded. Owned by its
// viewport; main thread only.
#pragma once

#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include <QPointF>

#include <osg/Vec3d>

#include <map>
#include <memory>

namespace tessaroy::studio {
class TransformController;
class VirtualStudioManager;
}

namespace tessaroy::views {

class ModalTransform {
public:
    enum class TransformAxis { free, x, y, z };

    ModalTransform(studio::VirtualStudioManager& stage, StudioWorkspaceState& state);
    ~ModalTransform();

    bool isTransforming() const { return m_isTransforming; }
    // What does the work; the viewport's pointer drags drive it too.
    studio::TransformController& controller() { return *m_controller; }
    TransformAxis axis() const { return m_axis; }

    // Nothing with an empty selection; while a mode runs, enters again with the values of now.
    // The pointer's travel counts from `pointer`, in the viewport's coordinates.
    void enter(TransformMode mode, QPointF pointer);
    // Only while a mode runs: the pointer is now at `pointer`.
    void follow(QPointF pointer);
    // Only while a mode runs; moves nothing until the pointer does.
    void setAxis(TransformAxis axis);
    void confirm();
    void cancel();

private:
    struct StoredTransform {
        osg::Vec3d position;
        osg::Vec3d rotation;
        osg::Vec3d scale;
    };

    void end();

    studio::VirtualStudioManager& m_stage;
    StudioWorkspaceState& m_state;
    bool m_isTransforming = false;
    TransformAxis m_axis = TransformAxis::free;
    std::map<QUuid, StoredTransform> m_stored;
    std::unique_ptr<studio::TransformController> m_controller;
};

} // namespace tessaroy::views
