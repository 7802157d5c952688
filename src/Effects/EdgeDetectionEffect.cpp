#include "Effects/EdgeDetectionEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ColorOperations.h"
#include "Effects/VideoEffectRenderSupport.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace tessaroy::effects {

EdgeDetectionEffect::EdgeDetectionEffect()
    : BaseVideoEffect(displayName, EffectCategory::stylize, "square.dashed")
{
    parameters = BuiltInEffectSupport::parameterTable({
        {"threshold", "Threshold", 0.1f, {0, 1}, 0.01f},
        {"thickness", "Line Thickness", 1, {0.5f, 5}, 0.01f},
    });
}

platform::SharedTexture EdgeDetectionEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture&,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input)
        return input;
    const auto source = VideoEffectRenderSupport::inputImage(input);
    if (!source)
        return input;
    const float threshold = state.value("threshold", 0.1f);
    const float thickness = state.value("thickness", 1);
    const std::vector<ColorStage> stages {
        ColorStage::colorControls(-threshold, std::max(1.0f, 3.5f - threshold), 0)};
    const EffectImage edges(source->extent(), [image = *source, thickness, stages] {
        const cv::Mat& pixels = image.pixels();
        cv::Mat gx, gy, magnitude;
        cv::Sobel(pixels, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::Sobel(pixels, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
        cv::magnitude(gx.reshape(1), gy.reshape(1), magnitude);
        cv::Mat out = magnitude.reshape(4) * thickness;
        // Alpha keeps the source's; colour stays premultiplied by it.
        for (int y = 0; y < out.rows; ++y) {
            auto* row = out.ptr<cv::Vec4f>(y);
            const auto* from = pixels.ptr<cv::Vec4f>(y);
            for (int x = 0; x < out.cols; ++x) {
                const float alpha = from[x][3];
                for (int c = 0; c < 3; ++c)
                    row[x][c] = std::min(row[x][c], 1.0f) * alpha;
                row[x][3] = alpha;
            }
            ColorOperations::applyToRow(out.ptr<float>(y), out.cols, y, out.rows, stages);
        }
        return out;
    });
    auto rendered = VideoEffectRenderSupport::render(edges, *input, device, commandBuffer);
    return rendered ? rendered : input;
}

} // namespace tessaroy::effects
