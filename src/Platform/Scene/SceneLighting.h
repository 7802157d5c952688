// The state every picture of a stage is drawn with: depth test, normals kept unit length under
// scaled nodes, and lighting by every light of the stage (its ambient lights summed, up to
// `maximumLights` others), done per vertex by one shader program with the fixed-function
// materials, so a stage is not limited to the eight lights fixed function has. Shadows are not
// cast. A surface drawn unlit or with a picture says so through its own state
// (`stageLitUniform`, `stageTexturedUniform`, which `SceneMaterial` sets).
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <osg/Matrixd>
#include <osg/StateSet>

namespace tessaroy::platform {

inline constexpr int maximumLights = 64;
inline constexpr const char* stageLitUniform = "stageLit";
inline constexpr const char* stageTexturedUniform = "stageTextured";

void prepareStageState(osg::StateSet& state);
// Follows the lights under `root` as they are now, seen through a camera with `viewMatrix`; call
// before each frame.
void lightStage(osg::StateSet& state, const SceneNode& root, const osg::Matrixd& viewMatrix);

} // namespace tessaroy::platform
