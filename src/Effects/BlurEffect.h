// Gaussian blur with sigma "radius" pixels on the premultiplied pixels (OpenCV's kernel,
// SeparableGaussianBlur). Borders extend the outermost pixel (replicate), so edges neither darken nor wrap.
// "iterations" is shown and stored only. Threads and ownership as for every effect: edited on the main
// thread, encoded from render states.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::effects {

class BlurEffect : public BaseVideoEffect {
public:
    static constexpr const char* displayName = "Gaussian Blur";

    BlurEffect();

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;
};

} // namespace tessaroy::effects
