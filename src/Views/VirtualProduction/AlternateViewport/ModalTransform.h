// The workspace viewport's keyboard transform of its selection. Entering stores each selected
// object's position, rotation and scale, sets the workspace's transform mode and posts
// transformStarted; an axis is only recorded, since the mode moves nothing by itself; confirming
// keeps what the objects became meanwhile (through the inspector, say), cancelling puts the
// stored values back. Both end with transformEnded. Owned by its viewport; main thread only.
#pragma once

#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include <osg/Vec3d>

#include <map>

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

class ModalTransform {
public:
    enum class TransformAxis { free, x, y, z };

    ModalTransform(studio::VirtualStudioManager& stage, StudioWorkspaceState& state);

    bool isTransforming() const { return m_isTransforming; }
    TransformAxis axis() const { return m_axis; }

    // Nothing with an empty selection; while a mode runs, enters again with the values of now.
    void enter(TransformMode mode);
    // Only while a mode runs.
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
};

} // namespace tessaroy::views
