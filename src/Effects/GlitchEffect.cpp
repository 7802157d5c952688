#include "Effects/GlitchEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ColorOperations.h"
#include "Effects/PixelateEffect.h"
#include "Effects/VideoEffectRenderSupport.h"

#include <algorithm>

namespace tessaroy::effects {

GlitchEffect::GlitchEffect()
    : BaseVideoEffect(displayName, EffectCategory::stylize, "waveform.path.ecg")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"intensity", "Intensity", 0.3f, {0, 1}, 0.01f},
        {"speed", "Speed", 5, {0.1f, 20}, 0.01f},
        {"blockSize", "Block Size", 0.1f, {0.01f, 0.5f}, 0.01f},
        {"colorShift", "Color Shift", 0.2f, {0, 1}, 0.01f},
    });
}

platform::SharedTexture GlitchEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input)
        return input;
    const float intensity = state.value("intensity", 0.3f);
    const float blockSize = state.value("blockSize", 0.1f);
    const float colorShift = state.value("colorShift", 0.2f);
    const double cell = std::max(2.0, std::min(input->width(), input->height()) * double(blockSize) * 0.08);
    const auto stages = [=](EffectImage image) {
        if (blockSize > 0.01f)
            image = PixelateEffect::pixellated(image, cell);
        if (intensity > 0)
            image = ColorOperations::applied(image,
                {ColorStage::colorControls(-0.05f * intensity, 1 + 0.9f * intensity, 1 + 1.5f * colorShift)});
        if (colorShift > 0) {
            const float offset = colorShift * intensity * 18;
            image = VideoEffectRenderSupport::rgbChannelOffsetImage(image, offset, -offset);
        }
        return image;
    };
    return BuiltInEffectSupport::encodeImageStages(input, output, stages, commandBuffer, device);
}

} // namespace tessaroy::effects
