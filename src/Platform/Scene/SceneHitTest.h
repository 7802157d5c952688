// Which nodes of a scene a ray meets, nearest first, without any GL context: the viewports turn
// a click into a node with it.
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <osg/Vec3d>

#include <vector>

namespace tessaroy::platform {

struct SceneHit {
    // The node whose geometry was met.
    SceneNode node;
    osg::Vec3d worldPoint;
};

// One hit per node, nearest first. Hidden nodes and their subtrees are not met.
std::vector<SceneHit> hitTest(const SceneNode& root, const osg::Vec3d& from, const osg::Vec3d& to);

} // namespace tessaroy::platform
