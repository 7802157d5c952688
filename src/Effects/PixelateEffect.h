// Square cells of "pixelSize" pixels on a grid anchored at the top-left corner; each cell takes the colour at
// its centre (clamped into the picture), so a partial cell at the right or bottom edge keeps a colour of its
// own. Threads and ownership as for every effect: edited on the main thread, encoded from render states.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Effects/EffectImage.h"

namespace tessaroy::effects {

class PixelateEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Pixelate";

    PixelateEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;

    // Each cell of `cellSize` pixels (at least 1), from the extent's top-left, filled with the source pixel
    // at its centre.
    static EffectImage pixellated(const EffectImage& source, double cellSize);
};

} // namespace tessaroy::effects
