// The visible fixtures around a studio light, built about the light's own position: a framed
// glowing panel for directional lights, a can with lens, ring and stand for spots, and a bulb with
// socket and shade (and a hanging cord for ambient or room lights) for the rest.
#pragma once

#include "Studio/StudioAssets.h"

#include "Platform/Scene/SceneNode.h"

namespace tessaroy::studio {

void buildLightFixture(platform::SceneLight::Kind kind, const LightAsset& asset, platform::SceneNode& group);

} // namespace tessaroy::studio
