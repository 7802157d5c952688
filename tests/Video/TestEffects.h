// Effects for the playback tests: one that paints its output a solid grey set by its "level".
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::test {

class SolidFillEffect final : public effects::BaseVideoEffect {
public:
    SolidFillEffect();
    platform::SharedTexture encode(const effects::EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::test
