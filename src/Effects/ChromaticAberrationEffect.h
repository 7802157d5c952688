// Colour fringes: red moved "strength" pixels right, blue as far left, over the whole frame. "centerX" and
// "centerY" are shown and stored only. Threads and ownership as for every effect: edited on the main thread,
// encoded from render states.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

class ChromaticAberrationEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Chromatic Aberration";

    ChromaticAberrationEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::effects
