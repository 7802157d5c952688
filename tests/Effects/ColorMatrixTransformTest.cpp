/*
 * Checks that a list of colour stages folded into one ColorMatrixTransform gives the same 8-bit
 * pixels, within one step, as the float rendering of those stages. One synthetic picture goes both
 * ways: the transform works on the texture's pixels through cv::Mat, while floatReference sends
 * the picture through a command buffer and waits for it. The two results are compared by their
 * largest difference. A second test fixes which stage lists can become such a transform.
 */
#include "Effects/ColorMatrixTransform.h"
#include "Effects/BuiltInEffectSupport.h"
#include "Effects/VideoEffectRenderSupport.h"
#include "RenderHelpers.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::effects;

namespace {

// Every level of every channel in many mixtures, at a width that leaves partial vectors at the row ends;
// the last rows translucent (premultiplied) down to fully transparent.
platform::SharedTexture testPicture(platform::PixelFormat format)
{
    // 67 is 64 + 3, so a loop that takes 4, 8, 16 or 32 pixels at a time has three left over in
    // each row.
    constexpr int width = 67, height = 70;
    auto texture
        = platform::Texture::make({width, height, format, platform::TextureUsage::shaderRead, {}}).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row 64 gives 255 - 51 + x % 3, so 204 to 206, and row 68 gives 0 to 2. Row 69 would
            // go negative, which std::max turns into 0.
            const int alpha = y < 64 ? 255 : std::max(0, 255 - (y - 63) * 51 + x % 3);
            // Scaling after the wrap keeps each colour at or below alpha, as premultiplied pixels
            // require: 300 wraps to 44, and at alpha 153 becomes 44 * 153 / 255 = 26.
            const auto level = [&](int v) { return std::uint8_t(v % 256 * alpha / 255); };
            std::uint8_t* pixel = texture->mutableRow(y) + 4 * x;
            pixel[0] = level(x * 4 + y);
            pixel[1] = level(y * 4 + x * 7);
            pixel[2] = level(x * y + 3 * x);
            pixel[3] = std::uint8_t(alpha);
        }
    return texture;
}

platform::SharedTexture floatReference(const platform::SharedTexture& input, std::vector<ColorStage> stages)
{
    auto device = platform::Device::systemDefault();
    auto buffer = device->makeCommandQueue()->makeCommandBuffer();
    auto output = VideoEffectRenderSupport::outputTexture(*input, *device);
    VideoEffectRenderSupport::render(
        ColorOperations::applied(*VideoEffectRenderSupport::inputImage(input), std::move(stages)), output,
        *buffer);
    (void)buffer->commit();
    // The caller reads the pixels straight away, so the rendering has to be finished before the
    // texture is returned.
    buffer->waitUntilCompleted();
    return output;
}

struct StagesCase {
    const char* name;
    std::vector<ColorStage> stages;
};

} // namespace

TEST(ColorMatrixTransform, StaysWithinOneStepOfTheFloatStages)
{
    const StagesCase cases[] {
        {"neutral controls", {ColorStage::colorControls(0, 1, 1)}},
        {"the benchmark's adjustment",
            {ColorStage::colorControls(0.1f, 1.2f, 1.1f), ColorStage::gamma(0.9f)}},
        {"darkest, flat, grey", {ColorStage::colorControls(-1, 0, 0)}},
        {"brightest, strongest, most saturated", {ColorStage::colorControls(1, 2, 2), ColorStage::gamma(3)}},
        {"dark, steep, grey, highest gamma", {ColorStage::colorControls(-0.5f, 2, 0), ColorStage::gamma(3)}},
        {"lowest gamma", {ColorStage::colorControls(0.3f, 0.5f, 2), ColorStage::gamma(0.1f)}},
        {"gamma alone", {ColorStage::gamma(0.45f)}},
        {"gamma alone, near neutral", {ColorStage::gamma(0.8f)}},
        {"steep gamma after controls",
            {ColorStage::colorControls(0.05f, 1.3f, 0.8f), ColorStage::gamma(1.8f)}},
        {"black and white", {ColorStage::monochrome(1, 0.7f), ColorStage::colorControls(0, 1.1f, 1)}},
        {"half monochrome", {ColorStage::monochrome(0.5f, 1)}},
        {"sepia and warmth", {ColorStage::sepia(0.7f), ColorStage::temperature(6700, 6500)}},
        {"full sepia, coldest", {ColorStage::sepia(1), ColorStage::temperature(5500, 6500)}},
        {"warmest", {ColorStage::temperature(7500, 6500)}},
        {"glitch", {ColorStage::colorControls(-0.05f, 1.9f, 2.5f)}},
    };
    for (const auto format : {platform::PixelFormat::bgra8Unorm, platform::PixelFormat::rgba8Unorm}) {
        const platform::SharedTexture input = testPicture(format);
        for (const StagesCase& c : cases) {
            SCOPED_TRACE(c.name);
            const auto transform = ColorMatrixTransform::of(c.stages);
            ASSERT_TRUE(transform);
            auto ours = VideoEffectRenderSupport::outputTexture(*input, *platform::Device::systemDefault());
            cv::Mat out = BuiltInEffectSupport::writablePixelsOf(*ours);
            // Both formats hold the same bytes, but the first is blue in one and red in the other,
            // so the transform must be told the channel order.
            transform->apply(
                BuiltInEffectSupport::pixelsOf(*input), out, format == platform::PixelFormat::rgba8Unorm);
            EXPECT_LE(sample::maxDifference(*ours, *floatReference(input, c.stages)), 1);
        }
    }
}

TEST(ColorMatrixTransform, RefusesStagesThatAreNotOneMatrixAndACurve)
{
    EXPECT_FALSE(ColorMatrixTransform::of({ColorStage::sepia(1), ColorStage::vignette(0.3f, 1)}));
    // Order decides here, not values: these controls are the neutral ones from the cases above,
    // yet a matrix after the curve is refused.
    EXPECT_FALSE(ColorMatrixTransform::of({ColorStage::gamma(2), ColorStage::colorControls(0, 1, 1)}));
    EXPECT_TRUE(ColorMatrixTransform::of({}));
}
