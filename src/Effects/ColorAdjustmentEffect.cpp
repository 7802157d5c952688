/*
 * Turns the four slider values of a render state into one or two colour stages for the shared
 * encoder, or hands the input back when disabled.
 */
#include "Effects/ColorAdjustmentEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ColorOperations.h"

namespace tessaroy::effects {

ColorAdjustmentEffect::ColorAdjustmentEffect()
    : BaseVideoEffect(displayName, EffectCategory::color, "slider.horizontal.3")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"brightness", "Brightness", 0, {-1, 1}, 0.01f},
        {"contrast", "Contrast", 1, {0, 2}, 0.01f},
        {"saturation", "Saturation", 1, {0, 2}, 0.01f},
        {"gamma", "Gamma", 1, {0.1f, 3}, 0.01f},
    });
}

platform::SharedTexture ColorAdjustmentEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input)
        return input;
    // This stage is added even at neutral settings: with 0, 1, 1 its formula gives each colour
    // back unchanged.
    std::vector<ColorStage> stages {ColorStage::colorControls(
        state.value("brightness", 0), state.value("contrast", 1), state.value("saturation", 1))};
    // Skipping a gamma of 1 saves building a 4096-point table. Gamma goes last, the one place
    // ColorMatrixTransform::of accepts it.
    if (const float gamma = state.value("gamma", 1); gamma != 1)
        stages.push_back(ColorStage::gamma(gamma));
    return BuiltInEffectSupport::encodeColorStages(input, output, std::move(stages), commandBuffer, device);
}

} // namespace tessaroy::effects
