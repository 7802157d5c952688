// The fixed-function state every picture of a stage is drawn with: depth test, lighting with the
// stage's own lights (its ambient lights summed into the light model, the first eight others
// switched on), normals kept unit length under scaled nodes.
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <osg/StateSet>

namespace tessaroy::platform {

void prepareStageState(osg::StateSet& state);
// Follows the lights under `root` as they are now; call before each frame.
void lightStage(osg::StateSet& state, const SceneNode& root);

} // namespace tessaroy::platform
