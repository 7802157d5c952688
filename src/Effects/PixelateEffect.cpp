#include "Effects/PixelateEffect.h"

#include "Effects/BuiltInEffectSupport.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::effects {

PixelateEffect::PixelateEffect()
    : BaseVideoEffect(displayName, EffectCategory::distortion, "squareshape.split.3x3")
{
    parameters = BuiltInEffectSupport::parameterTable({{"pixelSize", "Pixel Size", 8, {2, 50}, 1}});
}

void PixelateEffect::pixellate(const cv::Mat& source, cv::Mat& target, double cellSize)
{
    const double cell = std::isfinite(cellSize) ? std::max(cellSize, 1.0) : 1.0;
    const int columns = int(std::ceil(source.cols / cell));
    const int rows = int(std::ceil(source.rows / cell));
    for (int j = 0; j < rows; ++j) {
        const int top = int(std::floor(j * cell));
        const int bottom = std::min(source.rows, int(std::floor((j + 1) * cell)));
        const int centreY = std::clamp(int(std::floor((j + 0.5) * cell)), 0, source.rows - 1);
        for (int i = 0; i < columns; ++i) {
            const int left = int(std::floor(i * cell));
            const int right = std::min(source.cols, int(std::floor((i + 1) * cell)));
            if (bottom <= top || right <= left)
                continue;
            const int centreX = std::clamp(int(std::floor((i + 0.5) * cell)), 0, source.cols - 1);
            target(cv::Rect(left, top, right - left, bottom - top))
                .setTo(cv::mean(source(cv::Rect(centreX, centreY, 1, 1))));
        }
    }
}

platform::SharedTexture PixelateEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input || BuiltInEffectSupport::pixelsOf(*input).empty())
        return input;
    const double cell = state.value("pixelSize", 8);
    platform::SharedTexture target = BuiltInEffectSupport::destination(*input, output, device);
    if (!target)
        return input;
    commandBuffer.encode([input, target, cell]() -> std::expected<void, platform::GfxError> {
        cv::Mat out = BuiltInEffectSupport::writablePixelsOf(*target);
        if (out.empty())
            return std::unexpected(platform::GfxError::readOnlyTexture);
        pixellate(BuiltInEffectSupport::pixelsOf(*input), out, cell);
        return {};
    });
    return target;
}

} // namespace tessaroy::effects
