/*
 * Builds an edge image row by row and then turns it grey. `edges` wraps the source in a new
 * `EffectImage` whose row function calls `sobelRow` for the three colour planes, and `encode` puts
 * one colour stage on top before handing the whole recipe to `encodeImageStages`. The parameters
 * come from the render state, not from the live effect object.
 */
#include "Effects/EdgeDetectionEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/ColorOperations.h"
#include "Effects/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::effects {

namespace {

[[gnu::target_clones("arch=x86-64-v3", "default")]] void sobelRow(const float* __restrict up,
    const float* __restrict in, const float* __restrict down, const float* __restrict alpha,
    float* __restrict out, int width, float scale)
{
    forEachWithNeighbours(width, [&](int left, int x, int right) {
        // Weights 1, 2, 1 on each side add up to 4. With 0 in the left column and 51 in the right,
        // gx is 204 and gy 0; at thickness 1 the scale is 1/255, which gives 0.8 before alpha.
        const float gx = (up[right] + 2 * in[right] + down[right]) - (up[left] + 2 * in[left] + down[left]);
        const float gy = (down[left] + 2 * down[x] + down[right]) - (up[left] + 2 * up[x] + up[right]);
        out[x] = minf(std::sqrt(gx * gx + gy * gy) * scale, 1.0f) * alpha[x];
    });
}

// Per colour channel the Sobel gradient magnitude (in 0...1 units) times `thickness`, cut at 1 and
// premultiplied by the source's alpha, which it keeps.
EffectImage edges(const EffectImage& source, float thickness)
{
    // The source is captured by value, so the row function keeps its own image.
    return EffectImage(source.extent(), [source, thickness](int y, PixelRow& row) {
        EffectImage::RowsAround rows(source, y);
        const float* alpha = rows.centre->plane(PixelRow::alpha);
        for (auto c : {PixelRow::blue, PixelRow::green, PixelRow::red})
            sobelRow(rows.above->plane(c), rows.centre->plane(c), rows.below->plane(c), alpha, row.plane(c),
                row.width(), thickness / 255);
        std::copy_n(alpha, row.width(), row.plane(PixelRow::alpha));
    });
}

} // namespace

EdgeDetectionEffect::EdgeDetectionEffect()
    : BaseVideoEffect(displayName, EffectCategory::stylize, "square.dashed")
{
    // `encode` looks the values up by these keys and repeats the defaults, so change both places
    // together.
    parameters = BuiltInEffectSupport::parameterTable({
        {"threshold", "Threshold", 0.1f, {0, 1}, 0.01f},
        {"thickness", "Line Thickness", 1, {0.5f, 5}, 0.01f},
    });
}

platform::SharedTexture EdgeDetectionEffect::encode(const EffectRenderState& state,
    const platform::SharedTexture& input, const platform::SharedTexture& output,
    platform::CommandBuffer& commandBuffer, const platform::Device& device) const
{
    if (!state.isEnabled || !input)
        return input;
    const float threshold = state.value("threshold", 0.1f);
    const float thickness = state.value("thickness", 1);
    // The threshold is not a cut-off: 0.1 gives brightness -0.1 and contrast 3.4. The lower limit
    // of 1 acts only above 2.5, outside the slider's range.
    std::vector<ColorStage> grey {ColorStage::colorControls(-threshold, std::max(1.0f, 3.5f - threshold), 0)};
    return BuiltInEffectSupport::encodeImageStages(
        input, output,
        [&](EffectImage image) { return ColorOperations::applied(edges(image, thickness), std::move(grey)); },
        commandBuffer, device);
}

} // namespace tessaroy::effects
