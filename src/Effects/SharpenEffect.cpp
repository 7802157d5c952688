#include "Effects/SharpenEffect.h"

#include "Effects/BuiltInEffectSupport.h"

#include <opencv2/imgproc.hpp>

namespace tessaroy::effects {

SharpenEffect::SharpenEffect()
    : BaseVideoEffect(displayName, EffectCategory::blur, "camera.macro")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"intensity", "Intensity", 0.5f, {0, 2}, 0.01f},
        {"radius", "Radius", 2, {0.1f, 10}, 0.01f},
    });
}

std::array<float, 9> SharpenEffect::weights(float k)
{
    return {0, -k, 0, -k, 1 + 4 * k, -k, 0, -k, 0};
}

platform::SharedTexture SharpenEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    const float k = state.value("intensity", 0.5f);
    if (!state.isEnabled || !input || !(k > 0) || BuiltInEffectSupport::pixelsOf(*input).empty())
        return input;
    platform::SharedTexture target = BuiltInEffectSupport::destination(*input, output, device);
    if (!target)
        return input;
    commandBuffer.encode([input, target, kernel = weights(k)]() -> std::expected<void, platform::GfxError> {
        cv::Mat out = BuiltInEffectSupport::writablePixelsOf(*target);
        if (out.empty())
            return std::unexpected(platform::GfxError::readOnlyTexture);
        const cv::Mat weights(3, 3, CV_32F, const_cast<float*>(kernel.data()));
        cv::filter2D(BuiltInEffectSupport::pixelsOf(*input), out, -1, weights, cv::Point(-1, -1), 0,
            cv::BORDER_REPLICATE);
        return {};
    });
    return target;
}

} // namespace tessaroy::effects
