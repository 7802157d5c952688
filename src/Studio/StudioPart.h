// One primitive of a procedural studio piece: its geometry with its one material in a node of its
// own, placed (and turned) inside the piece's group.
#pragma once

#include "Platform/Scene/SceneNode.h"

namespace tessaroy::studio {

struct PartLook {
    osg::Vec4 diffuse;
    std::optional<double> roughness {};
    std::optional<double> metalness {};
    std::optional<osg::Vec4> emission {};
    std::optional<double> emissionIntensity {};
    std::optional<double> transparency {};

    platform::SceneMaterial material() const;
};

// Adds the part to `group` and returns its node.
platform::SceneNode addPart(platform::SceneNode& group, platform::SceneGeometry geometry, const PartLook& look,
    const osg::Vec3d& position, const osg::Vec3d& eulerAngles = {});

} // namespace tessaroy::studio
