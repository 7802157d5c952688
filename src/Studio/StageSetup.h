// The fixed parts of every new stage.
#pragma once

#include "Platform/Scene/SceneNode.h"

namespace tessaroy::studio::stage {

// A 200 m square, flat at height 0, facing up, named "Floor".
platform::SceneNode makeFloor();
// One line node named "Grid" under the floor: a line every metre from -50 to 50 each way, 1 mm up.
void addGrid(platform::SceneNode& floor);
// The stage's only light until lights are added: ambient, white, intensity 400.
platform::SceneNode makeAmbientLight();

} // namespace tessaroy::studio::stage
