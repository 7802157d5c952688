/*
 * Reads sigma from the render state and queues one blur pass through BuiltInEffectSupport.
 */
#include "Effects/BlurEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/SeparableGaussianBlur.h"

namespace tessaroy::effects {

BlurEffect::BlurEffect()
    : BaseVideoEffect(displayName, EffectCategory::blur, "camera.filters")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"radius", "Blur Radius", 5, {0, 50}, 0.5f},
        {"iterations", "Quality", 3, {1, 5}, 1},
    });
}

platform::SharedTexture BlurEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    const double sigma = state.value("radius", 5);
    // The negated comparison also catches NaN, which compares false: a radius of 0, -1 or NaN
    // returns the input unblurred.
    if (!state.isEnabled || !(sigma > 0))
        return input;
    // The lambda owns its blur, because the pass runs with the command buffer, after this call has
    // returned.
    return BuiltInEffectSupport::encodePixelPass(
        input, output,
        [blur = SeparableGaussianBlur(sigma)](const cv::Mat& in, cv::Mat& out) { blur.apply(in, out); },
        commandBuffer, device);
}

} // namespace tessaroy::effects
