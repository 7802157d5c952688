// The procedural geometry of staging equipment, drawn from primitives in the piece's group: each
// category makes its one material and picks its builder by the first key found in the lowercased
// name, with a fallback of its own.
#pragma once

#include "Studio/StudioAssets.h"

#include "Platform/Scene/SceneNode.h"

namespace tessaroy::studio {

void buildStagingEquipment(const StagingAsset& asset, platform::SceneNode& group);

} // namespace tessaroy::studio
