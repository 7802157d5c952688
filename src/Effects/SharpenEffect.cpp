/*
 * Sharpens by taking a share of the four direct neighbours away from a strengthened centre, plane
 * by plane. The encoder reads the intensity from the render state and either hands the input back
 * or passes on one stage, which wraps the source in a new image whose rows come from the cross
 * kernel.
 */
#include "Effects/SharpenEffect.h"

#include "Effects/BuiltInEffectSupport.h"
#include "Effects/PixelMath.h"

namespace tessaroy::effects {

namespace {

[[gnu::target_clones("arch=x86-64-v3", "default")]] void crossRow(const float* __restrict up,
    const float* __restrict in, const float* __restrict down, float* __restrict out, int width, float k)
{
    // With k = 0.5 the centre weighs 3, so a flat 100 gives 3 * 100 - 0.5 * 400 = 100. Results can
    // leave 0 to 255 and are not clamped here.
    const float middle = SharpenEffect::weights(k)[4];
    forEachWithNeighbours(width, [&](int left, int x, int right) {
        out[x] = middle * in[x] - k * (up[x] + down[x] + in[left] + in[right]);
    });
}

// The image through the cross kernel of intensity k.
EffectImage sharpened(const EffectImage& source, float k)
{
    // The source is captured by value, so it lives as long as the image that draws rows from it.
    return EffectImage(source.extent(), [source, k](int y, PixelRow& row) {
        EffectImage::RowsAround rows(source, y);
        for (auto c : {PixelRow::blue, PixelRow::green, PixelRow::red, PixelRow::alpha})
            crossRow(rows.above->plane(c), rows.centre->plane(c), rows.below->plane(c), row.plane(c),
                row.width(), k);
    });
}

} // namespace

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
    // The negated comparison also catches a NaN intensity, which "k <= 0" would let through.
    if (!state.isEnabled || !input || !(k > 0))
        return input;
    return BuiltInEffectSupport::encodeImageStages(
        input, output, [k](EffectImage image) { return sharpened(image, k); }, commandBuffer, device);
}

} // namespace tessaroy::effects
