#include "Effects/EffectChainSnapshot.h"

#include "Effects/VideoEffectRenderSupport.h"
#include "Platform/Gfx/WorkerPool.h"

#include <libyuv/planar_functions.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaroy::effects {

namespace {

// The thresholds as single-precision values, as the chain stores its opacity.
constexpr float transparentOpacity = 0.001f;
constexpr float opaqueOpacity = 0.999f;

// Premultiplied source-over of the top row with all its channels scaled by the opacity:
// out = P*o + B*(1 - Pa*o). libyuv's blend writes an opaque alpha, which is exact over an opaque base
// (video); over a base row that is not opaque the alpha is computed here.
void blendRow(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, int width,
    std::uint32_t shade, std::vector<std::uint8_t>& scaled, std::vector<std::uint8_t>& baseAlpha)
{
    libyuv::ARGBShade(top, 0, scaled.data(), 0, width, 1, shade);
    libyuv::ARGBBlend(scaled.data(), 0, bottom, 0, out, 0, width, 1);
    libyuv::ARGBExtractAlpha(bottom, 0, baseAlpha.data(), 0, width, 1);
    if (std::all_of(baseAlpha.begin(), baseAlpha.end(), [](std::uint8_t alpha) { return alpha == 255; }))
        return;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t topAlpha = scaled[std::size_t(4 * x + 3)];
        out[4 * x + 3] = std::uint8_t(topAlpha + (baseAlpha[std::size_t(x)] * (255 - topAlpha) + 127) / 255);
    }
}

} // namespace

platform::SharedTexture EffectChainSnapshot::apply(const platform::SharedTexture& input,
    platform::CommandBuffer& commandBuffer, const platform::Device& device,
    platform::EffectTexturePool* pool) const
{
    if (!isEnabled || !input)
        return input;
    platform::SharedTexture current = input;
    bool applied = false;
    for (const Entry& entry : effects) {
        if (!entry.state->isEnabled)
            continue;
        platform::SharedTexture output
            = pool ? pool->acquire(current->width(), current->height(), current->pixelFormat()) : nullptr;
        if (platform::SharedTexture result
            = entry.effect->encode(*entry.state, current, output, commandBuffer, device)) {
            current = std::move(result);
            applied = true;
        }
    }
    if (!applied)
        return input;
    // A non-number stays one through the clamp and then fails the first comparison.
    const float clamped = std::min(std::max(opacity, 0.0f), 1.0f);
    if (!(clamped > transparentOpacity))
        return input;
    if (clamped >= opaqueOpacity)
        return current;
    return blend(current, input, clamped, commandBuffer, device, pool);
}

platform::SharedTexture EffectChainSnapshot::blend(const platform::SharedTexture& processed,
    const platform::SharedTexture& base, float opacity, platform::CommandBuffer& commandBuffer,
    const platform::Device& device, platform::EffectTexturePool* pool)
{
    if (processed->width() != base->width() || processed->height() != base->height()
        || processed->pixelFormat() != base->pixelFormat()
        || !VideoEffectRenderSupport::isColorFormat(base->pixelFormat()))
        return processed;
    platform::SharedTexture pooled
        = pool ? pool->acquire(base->width(), base->height(), base->pixelFormat()) : nullptr;
    platform::SharedTexture output = BaseVideoEffect::getOutputTexture(*base, pooled, device);
    if (!output)
        return processed;
    const std::uint32_t shadeByte = std::uint32_t(std::lround(double(opacity) * 255.0));
    const std::uint32_t shade = shadeByte * 0x01010101u;
    commandBuffer.encode([processed, base, output, shade]() -> std::expected<void, platform::GfxError> {
        const int width = base->width();
        platform::parallelRows(base->height(), [&](int rowBegin, int rowEnd) {
            std::vector<std::uint8_t> scaled(std::size_t(width) * 4);
            std::vector<std::uint8_t> baseAlpha(static_cast<std::size_t>(width));
            for (int y = rowBegin; y < rowEnd; ++y)
                blendRow(
                    processed->row(y), base->row(y), output->mutableRow(y), width, shade, scaled, baseAlpha);
        });
        return {};
    });
    return output;
}

} // namespace tessaroy::effects
