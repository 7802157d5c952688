// Monochrome with a 0.7 grey tint at "intensity", then contrast when it is not 1; formulas in
// ColorOperations. The channel weights are shown and stored only. Threads and ownership as for every effect:
// edited on the main thread, encoded from render states.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

class BlackWhiteEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Black & White";

    BlackWhiteEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::effects
