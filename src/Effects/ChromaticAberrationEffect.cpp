/*
 * Offers the sliders and turns the strength held in the render state into a single channel-offset
 * image stage; callers must use the returned texture, because a bypass hands back the input and
 * leaves the output unwritten.
 */
#include "Effects/ChromaticAberrationEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/VideoEffectRenderSupport.h"

namespace tessaroy::effects {

ChromaticAberrationEffect::ChromaticAberrationEffect()
    : BaseVideoEffect(displayName, EffectCategory::distortion, "rays")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"strength", "Strength", 2, {0, 10}, 0.01f},
        {"centerX", "Center X", 0.5f, {0, 1}, 0.01f},
        {"centerY", "Center Y", 0.5f, {0, 1}, 0.01f},
    });
}

platform::SharedTexture ChromaticAberrationEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    const float strength = state.value("strength", 2);
    // Written as a negated comparison so that a NaN strength, like zero or a negative one, also
    // takes the bypass.
    if (!state.isEnabled || !input || !(strength > 0))
        return input;
    return BuiltInEffectSupport::encodeImageStages(
        input, output,
        [strength](EffectImage image) {
            return VideoEffectRenderSupport::rgbChannelOffsetImage(image, strength, -strength);
        },
        commandBuffer, device);
}

} // namespace tessaroy::effects
