/*
 * Runs the built-in video effects on small generated pictures and compares the resulting pixels
 * with values worked out by hand. Each test makes an effect with chosen parameters, passes a
 * texture through it with the sample helpers and reads single pixels or the largest difference
 * back. Pixels are in blue, green, red, alpha order throughout, so index 0 is blue and index 2 is
 * red. Comparisons allow one step where the calculation has to be rounded to 8 bits.
 */
#include "Effects/BlackWhiteEffect.h"
#include "Effects/BlurEffect.h"
#include "Effects/ChromaticAberrationEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EdgeDetectionEffect.h"
#include "Effects/GlitchEffect.h"
#include "Effects/PixelateEffect.h"
#include "Effects/SharpenEffect.h"
#include "Effects/VintageEffect.h"
#include "RenderHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace tessaroy;
using namespace tessaroy::effects;
using sample::Bgra;

namespace {

// Blue rises and red falls from left to right and green rises downwards, so neighbouring pixels
// differ and a shifted or mixed-up sample shows. At 16 x 12 the extremes are 240, 220 and 75, so
// no channel wraps round.
platform::SharedTexture gradient()
{
    return sample::makeTexture(16, 12, [](int x, int y) {
        return Bgra {std::uint8_t(x * 16), std::uint8_t(y * 20), std::uint8_t(255 - x * 12), 255};
    });
}

struct Setting {
    const char* key;
    float value;
};

// A key the effect does not know, or a value it refuses, fails the test here; otherwise a misspelt
// setting would silently leave the default in place.
template<class Effect>
std::shared_ptr<VideoEffect> make(std::initializer_list<Setting> settings)
{
    auto effect = std::make_shared<Effect>();
    for (const Setting& setting : settings)
        EXPECT_TRUE(effect->setParameterValue(setting.key, setting.value)) << setting.key;
    return effect;
}

// The red, green and blue of the result's pixel (x, y) when the effect runs on a solid colour.
Bgra solidResult(const VideoEffect& effect, Bgra color, int x = 2, int y = 2)
{
    return sample::pixelAt(*sample::run(effect, sample::makeSolidTexture(8, 8, color)), x, y);
}

} // namespace

TEST(BuiltInEffects, NeutralSettingsKeepThePictureWithinOneStep)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<VideoEffect>()> make;
    };
    const Case cases[] = {
        {"colour adjustment at defaults", [] { return make<ColorAdjustmentEffect>({}); }},
        {"vintage all off",
            [] {
                return make<VintageEffect>({{"sepia", 0}, {"vignette", 0}, {"warmth", 0}});
            }},
        {"black and white off",
            [] {
                // Intensity 0 alone is not enough for this effect: its contrast has to be set to 1
                // as well to leave the picture as it was.
                return make<BlackWhiteEffect>({{"intensity", 0}, {"contrast", 1}});
            }},
        {"pixelate size 1",
            [] {
                return make<PixelateEffect>({{"pixelSize", 1}});
            }},
        {"glitch off",
            [] {
                return make<GlitchEffect>({{"intensity", 0}, {"colorShift", 0}, {"blockSize", 0.01f}});
            }},
        {"blur radius 0",
            [] {
                return make<BlurEffect>({{"radius", 0}});
            }},
        {"sharpen intensity 0",
            [] {
                return make<SharpenEffect>({{"intensity", 0}});
            }},
        {"aberration strength 0",
            [] {
                return make<ChromaticAberrationEffect>({{"strength", 0}});
            }},
    };
    const auto input = gradient();
    for (const Case& c : cases) {
        const auto effect = c.make();
        const auto output = sample::run(*effect, input);
        ASSERT_TRUE(output) << c.name;
        EXPECT_EQ(output->width(), input->width()) << c.name;
        // One step is left for the rounding on the way through the effect.
        EXPECT_LE(sample::maxDifference(*output, *input), 1) << c.name;
        effect->isEnabled = false;
        // A disabled effect hands back the input texture itself, not an equal copy.
        EXPECT_EQ(sample::run(*effect, input), input) << c.name;
    }
}

TEST(BuiltInEffects, ColourFormulasOnSolidColours)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<VideoEffect>()> make;
        Bgra input;
        // Both colours are written blue first, so {0, 0, 255, 255} is pure red. A colour with
        // unequal channels also shows whether an effect mixes them up.
        Bgra expected;
    };
    const Case cases[] = {
        // (0.392 + 0.2 - 0.5) x 1 + 0.5 = 0.592
        {"brightness",
            [] {
                return make<ColorAdjustmentEffect>({{"brightness", 0.2f}});
            },
            {100, 100, 100, 255}, {151, 151, 151, 255}},
        // (0.251 - 0.5) x 2 + 0.5 = 0.002
        {"contrast",
            [] {
                // For the red of 192 the same formula gives (0.753 - 0.5) x 2 + 0.5 = 1.006, which
                // is clamped to 255.
                return make<ColorAdjustmentEffect>({{"contrast", 2}});
            },
            {64, 64, 192, 255}, {1, 1, 255, 255}},
        // saturation 0 gives the Rec. 709 luma: 0.2125 x 255
        {"saturation",
            [] {
                return make<ColorAdjustmentEffect>({{"saturation", 0}});
            },
            {0, 0, 255, 255}, {54, 54, 54, 255}},
        // 0.251 ^ 0.5 = 0.501
        {"gamma",
            [] {
                return make<ColorAdjustmentEffect>({{"gamma", 0.5f}});
            },
            {64, 64, 64, 255}, {128, 128, 128, 255}},
        // luma of pure green x 0.7 tint: 0.7154 x 0.7 x 255
        {"monochrome",
            [] {
                return make<BlackWhiteEffect>({{"contrast", 1}});
            },
            {0, 255, 0, 255}, {128, 128, 128, 255}},
        // full sepia of white: the matrix's row sums, clamped
        {"sepia",
            [] {
                // Only the blue row sums to less than one, 0.937, and 0.937 x 255 = 239; green and
                // red pass 1 and are clamped to 255.
                return make<VintageEffect>({{"sepia", 1}, {"vignette", 0}, {"warmth", 0}});
            },
            {255, 255, 255, 255}, {239, 255, 255, 255}},
        // premultiplied half-transparent grey keeps its alpha and level under brightness 0
        {"premultiplied", [] { return make<ColorAdjustmentEffect>({}); }, {50, 50, 50, 128},
            {50, 50, 50, 128}},
    };
    for (const Case& c : cases) {
        const auto effect = c.make();
        const Bgra result = solidResult(*effect, c.input);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(result[i], c.expected[i], 1) << c.name << " channel " << i;
    }
}

TEST(BuiltInEffects, ResponsesAreMonotone)
{
    // More brightness: brighter; more warmth: more red against blue; more vignette: darker corners.
    int previous = -1;
    // At -0.5 the level 90 (0.353) falls below zero and is clamped to 0, which is why the
    // comparison starts from -1. The other steps stay under 255, where clamping would make two of
    // them equal.
    for (float brightness : {-0.5f, -0.2f, 0.0f, 0.2f, 0.5f}) {
        const int level
            = solidResult(*make<ColorAdjustmentEffect>({{"brightness", brightness}}), {90, 90, 90, 255})[0];
        EXPECT_GT(level, previous);
        previous = level;
    }
    double previousRatio = 0;
    for (float warmth : {-0.5f, -0.1f, 0.1f, 0.5f}) {
        const Bgra c = solidResult(
            *make<VintageEffect>({{"sepia", 0}, {"vignette", 0}, {"warmth", warmth}}), {150, 150, 150, 255});
        // The input is grey, so a ratio above 1 means warmer and one below 1 cooler.
        const double ratio = double(c[2]) / c[0];
        EXPECT_GT(ratio, previousRatio) << warmth;
        previousRatio = ratio;
    }
    // Above any 8-bit value, so the first corner, with no vignette, passes.
    previous = 256;
    for (float vignette : {0.0f, 0.3f, 0.6f, 1.0f}) {
        // The corner pixel is read because the darkening is expected away from the centre.
        const int corner
            = solidResult(*make<VintageEffect>({{"sepia", 0}, {"warmth", 0}, {"vignette", vignette}}),
                {200, 200, 200, 255}, 0, 0)[1];
        EXPECT_LT(corner, previous) << vignette;
        previous = corner;
    }
}

TEST(BuiltInEffects, StoredOnlyParametersChangeNothing)
{
    const auto input = gradient();
    const auto plain = sample::run(*make<BlackWhiteEffect>({}), input);
    // These weights would turn the picture into its red channel if they were used, and in the
    // gradient that differs clearly from the usual grey.
    const auto weighted = sample::run(
        *make<BlackWhiteEffect>({{"redWeight", 1}, {"greenWeight", 0}, {"blueWeight", 0}}), input);
    EXPECT_EQ(sample::maxDifference(*plain, *weighted), 0);
    const auto vintage = sample::run(*make<VintageEffect>({}), input);
    // The settings are accepted, as the helper checks, and the picture still has to be identical
    // to the last bit.
    EXPECT_EQ(sample::maxDifference(*vintage, *sample::run(*make<VintageEffect>({{"noise", 1}}), input)), 0);
    const auto blur = sample::run(*make<BlurEffect>({}), input);
    EXPECT_EQ(sample::maxDifference(*blur, *sample::run(*make<BlurEffect>({{"iterations", 5}}), input)), 0);
}

TEST(BuiltInEffects, BlurSpreadsAStepMonotonicallyAndKeepsFlatAreas)
{
    // Dark up to column 19 and bright from column 20, far enough from both ends for the outermost
    // pixels to stay flat.
    const auto step = sample::makeTexture(40, 4, [](int x, int) {
        const std::uint8_t v = x < 20 ? 0 : 200;
        return Bgra {v, v, v, 255};
    });
    const auto effect = make<BlurEffect>({{"radius", 2}});
    // An offered texture of the input's size is written and returned itself, so the comparison
    // below is of identity and not of content.
    const auto offered = sample::makeSolidTexture(40, 4, {0, 0, 0, 0});
    const auto output = sample::run(*effect, step, offered);
    EXPECT_EQ(output, offered);
    int previous = -1;
    for (int x = 0; x < 40; ++x) {
        const int v = sample::pixelAt(*output, x, 1)[0];
        // Equal neighbours are allowed because of the flat stretches; a fall would mean ringing or
        // a lopsided kernel.
        EXPECT_GE(v, previous);
        previous = v;
    }
    EXPECT_EQ(sample::pixelAt(*output, 0, 0)[0], 0); // the border repeats the edge pixel: no darkening
    EXPECT_EQ(sample::pixelAt(*output, 39, 3)[0], 200);
    // Column 18 is two pixels from the first bright column and 21 two pixels from the last dark
    // one, so radius 2 has to reach both.
    EXPECT_GT(sample::pixelAt(*output, 18, 1)[0], 0);
    EXPECT_LT(sample::pixelAt(*output, 21, 1)[0], 200);
    // An offered texture of another size is not written; a new one of the input's size is.
    const auto other = sample::run(*effect, step, sample::makeSolidTexture(3, 3, {0, 0, 0, 0}));
    EXPECT_EQ(other->width(), 40);
}

TEST(BuiltInEffects, SharpenUsesTheCrossKernelAndOvershootsEdgesByIntensity)
{
    // Row by row, the middle being index 4. The centre is 1 + 4 x intensity and its four
    // neighbours take the intensity negated, so the sum stays 1 and flat areas keep their level:
    // intensity 2 gives 9.
    EXPECT_EQ(SharpenEffect::weights(1), (std::array<float, 9> {0, -1, 0, -1, 5, -1, 0, -1, 0}));
    EXPECT_EQ(SharpenEffect::weights(2)[4], 9);
    const auto step = sample::makeTexture(10, 3, [](int x, int) {
        const std::uint8_t v = x < 5 ? 100 : 150;
        return Bgra {v, v, v, 255};
    });
    const auto output = sample::run(*make<SharpenEffect>({{"intensity", 1}}), step);
    EXPECT_EQ(sample::pixelAt(*output, 1, 1)[0], 100);
    EXPECT_EQ(sample::pixelAt(*output, 4, 1)[0], 50); // 5 x 100 - 3 x 100 - 150
    // On the bright side 5 x 150 - 3 x 150 - 100 = 200, as far above 150 as the dark side falls
    // below 100.
    EXPECT_EQ(sample::pixelAt(*output, 5, 1)[0], 200);
    EXPECT_EQ(sample::pixelAt(*output, 5, 1)[3], 255);
}

TEST(BuiltInEffects, ChromaticAberrationMovesRedRightAndBlueLeft)
{
    // A single white pixel splits into its channels, so each one's place can be read separately.
    const auto dot = sample::makeTexture(12, 1, [](int x, int) {
        return x == 5 ? Bgra {255, 255, 255, 255} : Bgra {0, 0, 0, 255};
    });
    const auto output = sample::run(*make<ChromaticAberrationEffect>({{"strength", 3}}), dot);
    // Red lands at 5 + 3 = 8 and blue at 5 - 3 = 2, while green stays at 5, where no red is left.
    EXPECT_EQ(sample::pixelAt(*output, 8, 0)[2], 255);
    EXPECT_EQ(sample::pixelAt(*output, 2, 0)[0], 255);
    EXPECT_EQ(sample::pixelAt(*output, 5, 0)[1], 255);
    EXPECT_EQ(sample::pixelAt(*output, 5, 0)[2], 0);
}

TEST(BuiltInEffects, PixelateFillsCellsFromTheTopLeftWithTheirCentreColour)
{
    const auto input = gradient();
    const auto output = sample::run(*make<PixelateEffect>({{"pixelSize", 4}}), input);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The first cell covers 0 to 3 and takes its colour from 0 + 4 / 2 = 2; the cell that
            // starts at (12, 8) takes it from (14, 10).
            EXPECT_EQ(sample::pixelAt(*output, x, y), sample::pixelAt(*input, 2, 2));
            EXPECT_EQ(sample::pixelAt(*output, 12 + x, 8 + y), sample::pixelAt(*input, 14, 10));
        }
    // Cells of 5 leave a partial cell at the right edge, sampled at its centre clamped inside.
    const auto partial = sample::run(*make<PixelateEffect>({{"pixelSize", 5}}), input);
    // The last cell starts at 15, so its centre would be column 17, beyond the last column, and is
    // pulled back to 15.
    EXPECT_EQ(sample::pixelAt(*partial, 15, 0), sample::pixelAt(*input, 15, 2));
    // Fractional cells (as the glitch uses) start at the floor of their multiples: 2.5 gives cells from
    // 0, 2, 5, 7 and 10 with centres 1, 3, 6, 8 and 11.
    const auto fractional = sample::run(*make<PixelateEffect>({{"pixelSize", 2.5f}}), input);
    // Cell k takes its colour from the floor of (k + 0.5) x 2.5, so k = 1 gives 3.75 and column 3.
    // The cell at column 15 would give 16 and is clamped to 15. Row 4 is in the second cell
    // downwards, which is why row 3 of the input is compared.
    const int centres[16] = {1, 1, 3, 3, 3, 6, 6, 8, 8, 8, 11, 11, 13, 13, 13, 15};
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(sample::pixelAt(*fractional, x, 4), sample::pixelAt(*input, centres[x], 3)) << x;
}

TEST(BuiltInEffects, GlitchIsTheSameForTheSameFrame)
{
    const auto input = gradient();
    const auto effect = make<GlitchEffect>({});
    const auto first = sample::run(*effect, input);
    EXPECT_EQ(sample::maxDifference(*first, *sample::run(*effect, input)), 0);
    // Shows that the effect does change the picture; two untouched outputs would be equal too.
    EXPECT_GT(sample::maxDifference(*first, *input), 10);
    // Speed has no influence on this one frame, even at 20.
    EXPECT_EQ(sample::maxDifference(*first, *sample::run(*make<GlitchEffect>({{"speed", 20}}), input)), 0);
}

TEST(BuiltInEffects, EdgeDetectionDrawsGreyLinesOnlyAtEdges)
{
    const auto step = sample::makeTexture(10, 6, [](int x, int) {
        return x < 5 ? Bgra {255, 255, 255, 255} : Bgra {0, 0, 0, 255};
    });
    const auto output = sample::run(*make<EdgeDetectionEffect>({}), step);
    // The white area turns black as well: flat regions count as no edge whatever their brightness,
    // and the result stays opaque.
    EXPECT_EQ(sample::pixelAt(*output, 1, 3), (Bgra {0, 0, 0, 255}));
    // The first black column, whose left neighbour is white. A strong response is required but no
    // exact value.
    const Bgra edge = sample::pixelAt(*output, 5, 3);
    EXPECT_GT(edge[0], 100);
    EXPECT_EQ(edge[0], edge[1]);
    EXPECT_EQ(edge[1], edge[2]);
}
