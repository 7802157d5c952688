// A still glitch look: block pixellation, a contrast and saturation boost and a red/blue split, each only
// when its control asks for it. Deterministic: no time, no randomness. "speed" is shown and stored only.
// Threads and ownership as for every effect: edited on the main thread, encoded from render states.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

class GlitchEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Digital Glitch";

    GlitchEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::effects
