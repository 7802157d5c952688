// What a bus compositor mixes in while a timed transition runs: the picture coming on air (fitted into
// the canvas like a bus picture), how much of it shows, and whether the bus's layers stay on air
// across the cut (then they are drawn over the mix; else they belong to the outgoing picture and fade
// out with it). A plain value; any thread.
#pragma once

#include "Platform/Gfx/Texture.h"

namespace tessaroy::production {

struct TransitionMix {
    platform::SharedTexture incoming;
    // 0 shows the outgoing picture only, 1 the incoming one only.
    double amount = 0;
    bool layersStayOnAir = false;

    bool operator==(const TransitionMix&) const = default;
};

} // namespace tessaroy::production
