// Between a view's points and the scene: the view's point (x right, y down, in pixels; depth 0 on
// the near plane, 1 on the far one) and the scene point under it, in plain matrix math.
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <osg/Matrixd>
#include <osg/Vec3d>

#include <optional>

namespace tessaroy::platform {

struct SceneViewpoint {
    osg::Matrixd view;
    osg::Matrixd projection;
    double width = 1;
    double height = 1;

    // The view through a camera node (one that carries a camera) in a view of that size.
    static SceneViewpoint through(const SceneNode& cameraNode, double width, double height);

    osg::Vec3d unproject(const osg::Vec3d& viewPoint) const;
    osg::Vec3d project(const osg::Vec3d& scenePoint) const;
    // Where the ray under the view point meets the floor (y = 0) in front of the eye; none when it
    // runs parallel to the floor or meets it only behind the eye.
    std::optional<osg::Vec3d> floorPoint(double x, double y) const;
};

} // namespace tessaroy::platform
