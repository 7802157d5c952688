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
    if (!state.isEnabled || !input || !(sigma > 0) || BuiltInEffectSupport::pixelsOf(*input).empty())
        return input;
    platform::SharedTexture target = BuiltInEffectSupport::destination(*input, output, device);
    if (!target)
        return input;
    commandBuffer.encode(
        [input, target, blur = SeparableGaussianBlur(sigma)]() -> std::expected<void, platform::GfxError> {
            cv::Mat out = BuiltInEffectSupport::writablePixelsOf(*target);
            if (out.empty())
                return std::unexpected(platform::GfxError::readOnlyTexture);
            blur.apply(BuiltInEffectSupport::pixelsOf(*input), out);
            return {};
        });
    return target;
}

} // namespace tessaroy::effects
