// A 3x3 sharpening convolution (0 -k 0 / -k 1+4k -k / 0 -k 0, k = "intensity") on every channel. Borders
// extend the outermost pixel (replicate). The weights sum to 1, so flat areas keep their level. "radius" is
// shown and stored only. Threads and ownership as for every effect: edited on the main thread, encoded from
// render states.
#pragma once

#include "Effects/BaseVideoEffect.h"

#include <array>

namespace tessaroy::effects {

class SharpenEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Unsharp Mask";

    SharpenEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;

    // The nine weights for intensity k, row by row from the top left.
    static std::array<float, 9> weights(float k);
};

} // namespace tessaroy::effects
