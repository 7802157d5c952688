/*
 * Runs a list of colour stages over an image one row at a time, in float. The image that applied
 * returns fetches each source row and then changes it in place, stage after stage, so the order of
 * the list matters. Colour is divided by alpha once before the first stage and multiplied back
 * once after the last. A gamma stage brings its own precomputed table, which copies of the stage
 * share.
 */
#include "Effects/ColorOperations.h"

#include "Effects/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessaroy::effects {

namespace {

// ColorMatrixTransform.cpp has its own copy of these weights and of the sepia and temperature
// numbers; change both together or the two paths drift apart.
constexpr float lumaR = 0.2125f;
constexpr float lumaG = 0.7154f;
constexpr float lumaB = 0.0721f;

[[gnu::target_clones("arch=x86-64-v3", "default")]] void runStages(
    PixelRow& row, int y, int height, const std::vector<ColorStage>& stages)
{
    const int width = row.width();
    float* __restrict r = row.plane(PixelRow::red);
    float* __restrict g = row.plane(PixelRow::green);
    float* __restrict b = row.plane(PixelRow::blue);
    const float* __restrict a = row.plane(PixelRow::alpha);
    // Straight colour in 0...1 for the formulas; premultiplied 0...255 again after them.
    for (int x = 0; x < width; ++x) {
        // Alpha 128 with red 64 gives 0.5. The floor of 1 avoids dividing by zero at alpha 0,
        // where the final multiplication clears the colour anyway.
        const float unpremultiply = 1 / maxf(a[x], 1.0f);
        r[x] *= unpremultiply;
        g[x] *= unpremultiply;
        b[x] *= unpremultiply;
    }
    for (const ColorStage& stage : stages) {
        switch (stage.kind) {
        case ColorStage::Kind::colorControls: {
            const float brightness = stage.a, contrast = stage.b, saturation = stage.c;
            for (int x = 0; x < width; ++x) {
                // Luma is taken before any channel is written, since all three need the old
                // values. Brightness is added before contrast and so is scaled by it: grey 0.5
                // with brightness 0.1 and contrast 2 gives 0.7.
                const float luma = lumaR * r[x] + lumaG * g[x] + lumaB * b[x];
                r[x] = (luma + saturation * (r[x] - luma) + brightness - 0.5f) * contrast + 0.5f;
                g[x] = (luma + saturation * (g[x] - luma) + brightness - 0.5f) * contrast + 0.5f;
                b[x] = (luma + saturation * (b[x] - luma) + brightness - 0.5f) * contrast + 0.5f;
            }
            break;
        }
        case ColorStage::Kind::gamma: {
            const float* table = stage.table->data();
            constexpr float last = ColorStage::gammaTableSize - 1;
            // Earlier stages may leave values outside 0...1, so the clamp keeps the index inside
            // the table: 1 gives 4095.5, cut to the last entry, 4095.
            const auto lookUp = [&](float v) { return table[int(clamped(v, 0.0f, 1.0f) * last + 0.5f)]; };
            for (int x = 0; x < width; ++x) {
                r[x] = lookUp(r[x]);
                g[x] = lookUp(g[x]);
                b[x] = lookUp(b[x]);
            }
            break;
        }
        case ColorStage::Kind::monochrome: {
            const float intensity = stage.a, tint = stage.b;
            for (int x = 0; x < width; ++x) {
                const float mono = (lumaR * r[x] + lumaG * g[x] + lumaB * b[x]) * tint;
                r[x] += intensity * (mono - r[x]);
                g[x] += intensity * (mono - g[x]);
                b[x] += intensity * (mono - b[x]);
            }
            break;
        }
        case ColorStage::Kind::sepia: {
            const float i = stage.a;
            for (int x = 0; x < width; ++x) {
                const float sr = 0.393f * r[x] + 0.769f * g[x] + 0.189f * b[x];
                const float sg = 0.349f * r[x] + 0.686f * g[x] + 0.168f * b[x];
                const float sb = 0.272f * r[x] + 0.534f * g[x] + 0.131f * b[x];
                r[x] += i * (sr - r[x]);
                g[x] += i * (sg - g[x]);
                b[x] += i * (sb - b[x]);
            }
            break;
        }
        case ColorStage::Kind::temperature: {
            // From neutral 6500 to target 5000 this is about 46, so red gains about 18 percent and
            // blue loses as much. The floors of 1 keep a zero temperature from dividing by zero.
            const float mireds = 1e6f / std::max(stage.b, 1.0f) - 1e6f / std::max(stage.a, 1.0f);
            const float redGain = 1 + 0.004f * mireds;
            const float blueGain = 1 - 0.004f * mireds;
            for (int x = 0; x < width; ++x) {
                r[x] *= redGain;
                b[x] *= blueGain;
            }
            break;
        }
        case ColorStage::Kind::vignette: {
            const float halfDiagonal = 0.5f * std::hypot(float(width), float(height));
            // The floor keeps a zero radius from dividing by zero below.
            const float reach = std::max(stage.b * halfDiagonal, 1e-3f);
            const float dy = (float(y) + 0.5f - 0.5f * float(height)) / reach;
            const float centreX = 0.5f * float(width);
            for (int x = 0; x < width; ++x) {
                const float dx = (float(x) + 0.5f - centreX) / reach;
                const float factor = clamped(1 - stage.a * (dx * dx + dy * dy), 0.0f, 1.0f);
                r[x] *= factor;
                g[x] *= factor;
                b[x] *= factor;
            }
            break;
        }
        }
    }
    for (int x = 0; x < width; ++x) {
        // Clamping before the multiplication keeps each colour at or below its alpha, as
        // premultiplied pixels require.
        r[x] = clamped(r[x], 0.0f, 1.0f) * a[x];
        g[x] = clamped(g[x], 0.0f, 1.0f) * a[x];
        b[x] = clamped(b[x], 0.0f, 1.0f) * a[x];
    }
}

} // namespace

ColorStage ColorStage::gamma(float power)
{
    auto values = std::make_shared<std::vector<float>>(std::size_t(gammaTableSize));
    // Dividing by the size less one puts the last entry at exactly 1; with power 2, entry 2048
    // holds about 0.25.
    for (int i = 0; i < gammaTableSize; ++i)
        (*values)[std::size_t(i)] = std::pow(float(i) / float(gammaTableSize - 1), power);
    ColorStage stage {Kind::gamma, power, 0, 0, {}};
    stage.table = std::move(values);
    return stage;
}

EffectImage ColorOperations::applied(const EffectImage& image, std::vector<ColorStage> stages)
{
    // The image and stages are captured by value, as the row function may run after this call has
    // returned.
    return EffectImage(image.extent(), [image, stages = std::move(stages)](int y, PixelRow& row) {
        image.row(y, row);
        // Rows count from the top of the extent, so the vignette stays centred when the extent
        // does not start at zero.
        runStages(row, y - image.extent().y, image.extent().height, stages);
    });
}

} // namespace tessaroy::effects
