/*
 * Declares four adjustable parameters and, for each frame, turns those that affect the picture
 * into an ordered list of colour stages, which the shared encoder applies to the input.
 */
#include "Effects/VintageEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ColorOperations.h"

namespace tessaroy::effects {

VintageEffect::VintageEffect()
    : BaseVideoEffect(displayName, EffectCategory::artistic, "camera.viewfinder")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"sepia", "Sepia Tone", 0.7f, {0, 1}, 0.01f},
        {"vignette", "Vignette", 0.3f, {0, 1}, 0.01f},
        {"noise", "Film Grain", 0.2f, {0, 1}, 0.01f},
        {"warmth", "Warmth", 0.1f, {-0.5f, 0.5f}, 0.01f},
    });
}

platform::SharedTexture VintageEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    // The input itself comes back and `output` stays unwritten, so the caller must go on with the
    // returned texture.
    if (!state.isEnabled || !input)
        return input;
    std::vector<ColorStage> stages;
    if (const float sepia = state.value("sepia", 0.7f); sepia > 0)
        stages.push_back(ColorStage::sepia(sepia));
    // Warmth is signed, hence the test against zero rather than for a positive value: -0.5 gives
    // 5500 and 0.5 gives 7500.
    if (const float warmth = state.value("warmth", 0.1f); warmth != 0)
        stages.push_back(ColorStage::temperature(6500 + warmth * 2000, 6500));
    if (const float vignette = state.value("vignette", 0.3f); vignette > 0)
        stages.push_back(ColorStage::vignette(vignette, 1));
    return BuiltInEffectSupport::encodeColorStages(input, output, std::move(stages), commandBuffer, device);
}

} // namespace tessaroy::effects
