// The meshes OSG has no shape for, in SceneKit's axes (Y up, planes facing +Z), each with normals
// and texture coordinates.
#pragma once

#include <osg/Geometry>
#include <osg/ref_ptr>

#include <vector>

namespace tessaroy::platform::meshes {

osg::ref_ptr<osg::Geometry> plane(double width, double height);
osg::ref_ptr<osg::Geometry> box(double width, double height, double length);
// A cylinder when both radii are equal, a cone when the top one is zero; centred, axis along Y.
osg::ref_ptr<osg::Geometry> frustum(double topRadius, double bottomRadius, double height);
osg::ref_ptr<osg::Geometry> torus(double ringRadius, double pipeRadius);
osg::ref_ptr<osg::Geometry> lines(const std::vector<osg::Vec3>& vertices);

} // namespace tessaroy::platform::meshes
