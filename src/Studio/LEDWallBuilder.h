// The node tree of an LED wall: a group named after the wall holding the "screen" plane (W x H,
// facing +Z), a dark metal frame of four bars in front of it and, for walls wider than 8 m or
// higher than 6 m, two floor supports behind it. The live feed finds the screen by that name.
#pragma once

#include "Platform/Scene/SceneNode.h"

#include <QString>

namespace tessaroy::studio {

platform::SceneNode buildLEDWallGroup(const QString& name, double width, double height);

} // namespace tessaroy::studio
