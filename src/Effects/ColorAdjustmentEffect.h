// Brightness, contrast and saturation (colour controls), then gamma when it is not 1; formulas in
// ColorOperations. Threads and ownership as for every effect: edited on the main thread, encoded from render
// states.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

class ColorAdjustmentEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Color Adjustment";

    ColorAdjustmentEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::effects
