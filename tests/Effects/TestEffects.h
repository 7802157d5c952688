// Small effect kinds for the tests: one that fills its output with a grey level read from its "level"
// parameter, and one that never produces a texture. Plus helpers to make and read BGRA textures.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <array>
#include <cstdint>

namespace tessaroy::effects::sample {

class FillTestEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Test Fill";

    FillTestEffect()
        : BaseVideoEffect(displayName, EffectCategory::color, "paintpalette")
    {
        parameters = EffectParameterTable {{"level", EffectParameter("Level", 200, {0, 255}, 1)}};
    }

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

class NoOutputTestEffect : public BaseVideoEffect {
public:
    NoOutputTestEffect()
        : BaseVideoEffect("Test Nothing", EffectCategory::stylize, "sparkles")
    {
    }

    platform::SharedTexture encode(const EffectRenderState&, const platform::SharedTexture&,
        const platform::SharedTexture&, platform::CommandBuffer&, const platform::Device&) const override
    {
        return nullptr;
    }
};

// Registers the test kinds once in the shared registry.
void registerTestEffects();

using Bgra = std::array<std::uint8_t, 4>;

platform::SharedTexture makeSolidTexture(int width, int height, Bgra color);
Bgra pixelAt(const platform::Texture& texture, int x, int y);

} // namespace tessaroy::effects::sample
