/*
 * Builds a list of one or two colour stages from the render state and leaves it to
 * BuiltInEffectSupport to fold them into one transform or render them as an image.
 */
#include "Effects/BlackWhiteEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ColorOperations.h"

namespace tessaroy::effects {

BlackWhiteEffect::BlackWhiteEffect()
    : BaseVideoEffect(displayName, EffectCategory::color, "circle.lefthalf.filled")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"intensity", "Intensity", 1, {0, 1}, 0.01f},
        {"contrast", "Contrast", 1.1f, {0.5f, 2}, 0.01f},
        {"redWeight", "Red Channel", 0.299f, {0, 1}, 0.01f},
        {"greenWeight", "Green Channel", 0.587f, {0, 1}, 0.01f},
        {"blueWeight", "Blue Channel", 0.114f, {0, 1}, 0.01f},
    });
}

platform::SharedTexture BlackWhiteEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input)
        return input;
    std::vector<ColorStage> stages {ColorStage::monochrome(state.value("intensity", 1), 0.7f)};
    // At exactly 1 the list holds the monochrome stage alone; at 1.1 a contrast stage follows it,
    // so contrast works on pixels that are already grey.
    if (const float contrast = state.value("contrast", 1.1f); contrast != 1)
        stages.push_back(ColorStage::colorControls(0, contrast, 1));
    return BuiltInEffectSupport::encodeColorStages(input, output, std::move(stages), commandBuffer, device);
}

} // namespace tessaroy::effects
