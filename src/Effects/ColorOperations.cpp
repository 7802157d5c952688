#include "Effects/ColorOperations.h"

#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessaroy::effects {

namespace {

using platform::PixelFormat;

constexpr float lumaR = 0.2125f;
constexpr float lumaG = 0.7154f;
constexpr float lumaB = 0.0721f;

// One row as straight colour planes.
struct Planes {
    std::vector<float> r, g, b, a;

    void fit(int width)
    {
        if (r.size() < std::size_t(width)) {
            r.resize(std::size_t(width));
            g.resize(std::size_t(width));
            b.resize(std::size_t(width));
            a.resize(std::size_t(width));
        }
    }
};

[[gnu::target_clones("arch=x86-64-v3", "default")]] void runStages(
    Planes& p, int width, int y, int height, const std::vector<ColorStage>& stages)
{
    float* __restrict r = p.r.data();
    float* __restrict g = p.g.data();
    float* __restrict b = p.b.data();
    for (const ColorStage& stage : stages) {
        switch (stage.kind) {
        case ColorStage::Kind::colorControls: {
            const float brightness = stage.a, contrast = stage.b, saturation = stage.c;
            for (int x = 0; x < width; ++x) {
                const float luma = lumaR * r[x] + lumaG * g[x] + lumaB * b[x];
                r[x] = (luma + saturation * (r[x] - luma) + brightness - 0.5f) * contrast + 0.5f;
                g[x] = (luma + saturation * (g[x] - luma) + brightness - 0.5f) * contrast + 0.5f;
                b[x] = (luma + saturation * (b[x] - luma) + brightness - 0.5f) * contrast + 0.5f;
            }
            break;
        }
        case ColorStage::Kind::gamma:
            for (int x = 0; x < width; ++x) {
                r[x] = std::pow(std::max(r[x], 0.0f), stage.a);
                g[x] = std::pow(std::max(g[x], 0.0f), stage.a);
                b[x] = std::pow(std::max(b[x], 0.0f), stage.a);
            }
            break;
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
            const float reach = std::max(stage.b * halfDiagonal, 1e-3f);
            const float dy = (float(y) + 0.5f - 0.5f * float(height)) / reach;
            const float centreX = 0.5f * float(width);
            for (int x = 0; x < width; ++x) {
                const float dx = (float(x) + 0.5f - centreX) / reach;
                const float factor = std::clamp(1 - stage.a * (dx * dx + dy * dy), 0.0f, 1.0f);
                r[x] *= factor;
                g[x] *= factor;
                b[x] *= factor;
            }
            break;
        }
        }
    }
}

template<bool Rgba>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void loadRow(
    const std::uint8_t* __restrict in, Planes& p, int width)
{
    float* __restrict r = p.r.data();
    float* __restrict g = p.g.data();
    float* __restrict b = p.b.data();
    float* __restrict a = p.a.data();
    for (int x = 0; x < width; ++x) {
        const float alpha = in[4 * x + 3];
        const float unpremultiply = alpha > 0 ? 1 / alpha : 0;
        r[x] = in[4 * x + (Rgba ? 0 : 2)] * unpremultiply;
        g[x] = in[4 * x + 1] * unpremultiply;
        b[x] = in[4 * x + (Rgba ? 2 : 0)] * unpremultiply;
        a[x] = alpha;
    }
}

template<bool Rgba>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void storeRow(
    const Planes& p, std::uint32_t* __restrict out, int width)
{
    const float* __restrict r = p.r.data();
    const float* __restrict g = p.g.data();
    const float* __restrict b = p.b.data();
    const float* __restrict a = p.a.data();
    for (int x = 0; x < width; ++x) {
        const auto byte = [&](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * a[x] + 0.5f); };
        const std::uint32_t red = byte(r[x]);
        const std::uint32_t blue = byte(b[x]);
        out[x] = (Rgba ? red : blue) | (byte(g[x]) << 8) | ((Rgba ? blue : red) << 16)
            | (std::uint32_t(a[x]) << 24);
    }
}

bool isColorFormat(PixelFormat format)
{
    return format == PixelFormat::bgra8Unorm || format == PixelFormat::bgra8Unorm_srgb
        || format == PixelFormat::rgba8Unorm || format == PixelFormat::rgba8Unorm_srgb;
}

} // namespace

std::expected<void, platform::GfxError> ColorOperations::apply(
    const platform::Texture& input, platform::Texture& output, const std::vector<ColorStage>& stages)
{
    if (!isColorFormat(input.pixelFormat()))
        return std::unexpected(platform::GfxError::unsupportedFormat);
    if (output.width() != input.width() || output.height() != input.height()
        || output.pixelFormat() != input.pixelFormat())
        return std::unexpected(platform::GfxError::formatMismatch);
    if (!output.mutableBytes())
        return std::unexpected(platform::GfxError::readOnlyTexture);
    const bool rgba = input.pixelFormat() == PixelFormat::rgba8Unorm
        || input.pixelFormat() == PixelFormat::rgba8Unorm_srgb;
    const int width = input.width();
    const int height = input.height();
    platform::parallelRows(height, [&](int begin, int end) {
        thread_local Planes planes;
        planes.fit(width);
        for (int y = begin; y < end; ++y) {
            (rgba ? loadRow<true> : loadRow<false>)(input.row(y), planes, width);
            runStages(planes, width, y, height, stages);
            auto* out = reinterpret_cast<std::uint32_t*>(output.mutableRow(y));
            (rgba ? storeRow<true> : storeRow<false>)(planes, out, width);
        }
    });
    return {};
}

void ColorOperations::applyToRow(
    float* bgra, int width, int y, int height, const std::vector<ColorStage>& stages)
{
    thread_local Planes planes;
    planes.fit(width);
    for (int x = 0; x < width; ++x) {
        const float alpha = bgra[4 * x + 3];
        const float unpremultiply = alpha > 0 ? 1 / alpha : 0;
        planes.b[std::size_t(x)] = bgra[4 * x] * unpremultiply;
        planes.g[std::size_t(x)] = bgra[4 * x + 1] * unpremultiply;
        planes.r[std::size_t(x)] = bgra[4 * x + 2] * unpremultiply;
    }
    runStages(planes, width, y, height, stages);
    for (int x = 0; x < width; ++x) {
        const float alpha = bgra[4 * x + 3];
        bgra[4 * x] = std::clamp(planes.b[std::size_t(x)], 0.0f, 1.0f) * alpha;
        bgra[4 * x + 1] = std::clamp(planes.g[std::size_t(x)], 0.0f, 1.0f) * alpha;
        bgra[4 * x + 2] = std::clamp(planes.r[std::size_t(x)], 0.0f, 1.0f) * alpha;
    }
}

} // namespace tessaroy::effects
