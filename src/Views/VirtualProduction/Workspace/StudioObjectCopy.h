// A copy of a studio object for the workspace's Duplicate: a new id, the given name and position,
// the source's kind, rotation and scale, and copies of the source's visible parts (its own
// geometry and its child nodes), so that a copy of a wall or a light shows like its source. The
// copy is added to no list and its node to no scene. Main thread only.
#pragma once

#include <osg/Vec3d>

#include <QString>

#include <memory>

namespace tessaroy::studio {
class StudioObject;
}

namespace tessaroy::views {

std::shared_ptr<studio::StudioObject> copiedStudioObject(
    const studio::StudioObject& source, const QString& name, const osg::Vec3d& position);

} // namespace tessaroy::views
