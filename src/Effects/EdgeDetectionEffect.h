// Edges as grey lines: the Sobel gradient magnitude of each channel times "thickness" (borders replicate),
// then contrast max(1, 3.5 - threshold), brightness -threshold and no saturation. Threads and ownership as
// for every effect: edited on the main thread, encoded from render states.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

class EdgeDetectionEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Edge Detection";

    EdgeDetectionEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::effects
