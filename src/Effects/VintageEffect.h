// Sepia, then a warmth shift (neutral 6500 + 2000 x warmth kelvin against 6500), then a vignette of radius 1;
// each stage only away from its neutral value. Formulas in ColorOperations. "noise" is shown and stored only.
// Threads and ownership as for every effect: edited on the main thread, encoded from render states.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

class VintageEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Vintage Film";

    VintageEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::effects
