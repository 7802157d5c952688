/*
 * Maps points between a view's pixels and the scene by chaining the view, projection and window
 * matrices. OSG multiplies row vectors, so the chain reads left to right, and unproject inverts
 * that same chain as a whole.
 */
#include "Platform/Scene/SceneProjection.h"

#include <cmath>

namespace tessaroy::platform {

namespace {

// In a view 200 wide, x -1 goes to 0 and x 1 to 200.
osg::Matrixd projectionWindow(const SceneViewpoint& viewpoint)
{
    // Normalised device coordinates to pixels with y down, depth 0..1.
    return osg::Matrixd::translate(1, -1, 1) * osg::Matrixd::scale(viewpoint.width / 2, -viewpoint.height / 2, 0.5);
}

} // namespace

SceneViewpoint SceneViewpoint::through(const SceneNode& cameraNode, double width, double height)
{
    const SceneCamera camera = cameraNode.camera().value_or(SceneCamera {});
    return {osg::Matrixd::inverse(cameraNode.worldTransform()), camera.projection(width / height), width, height};
}

osg::Vec3d SceneViewpoint::unproject(const osg::Vec3d& viewPoint) const
{
    return viewPoint * osg::Matrixd::inverse(view * projection * projectionWindow(*this));
}

osg::Vec3d SceneViewpoint::project(const osg::Vec3d& scenePoint) const
{
    return scenePoint * view * projection * projectionWindow(*this);
}

std::optional<osg::Vec3d> SceneViewpoint::floorPoint(double x, double y) const
{
    const osg::Vec3d near = unproject({x, y, 0});
    osg::Vec3d direction = unproject({x, y, 1}) - near;
    direction.normalize();
    if (std::abs(direction.y()) < 1e-12)
        return std::nullopt;
    // Steps from the near-plane point along a unit ray: with near y 2 and direction y -0.5, t is
    // 4.
    const double t = -near.y() / direction.y();
    if (t < 0)
        return std::nullopt;
    return near + direction * t;
}

} // namespace tessaroy::platform
