/*
 * Runs a frame through the enabled effects and mixes the result with the original frame according
 * to the chain's opacity. Each effect receives the texture produced by the one before it, together
 * with the render state stored beside it, so later edits do not affect a running frame. `apply`
 * returns the input texture itself when nothing was applied or the opacity is near zero, and calls
 * `blend` only for opacities in between.
 */
#include "Effects/EffectChainSnapshot.h"

#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::effects {

namespace {

// The thresholds as single-precision values, as the chain stores its opacity.
constexpr float transparentOpacity = 0.001f;
constexpr float opaqueOpacity = 0.999f;

// `blend` works on single bytes, four to a pixel with alpha last, so other formats must not reach
// its loop.
bool isFourByteColor(platform::PixelFormat format)
{
    return format == platform::PixelFormat::bgra8Unorm || format == platform::PixelFormat::rgba8Unorm
        || format == platform::PixelFormat::bgra8Unorm_srgb
        || format == platform::PixelFormat::rgba8Unorm_srgb;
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
        // A null result means this effect is passed over: the next one gets the same `current`.
        // Without a pool, `output` is null here.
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
    return blend(current, input, clamped, commandBuffer, device);
}

platform::SharedTexture EffectChainSnapshot::blend(const platform::SharedTexture& processed,
    const platform::SharedTexture& base, float opacity, platform::CommandBuffer& commandBuffer,
    const platform::Device& device)
{
    // Textures that differ in size or format cannot be mixed byte by byte, so the processed one is
    // returned at full strength.
    if (processed->width() != base->width() || processed->height() != base->height()
        || processed->pixelFormat() != base->pixelFormat() || !isFourByteColor(base->pixelFormat()))
        return processed;
    platform::SharedTexture output = BaseVideoEffect::getOutputTexture(*base, nullptr, device);
    if (!output)
        return processed;
    // Premultiplied source-over with the processed alpha scaled: out = P*o + B*(1 - Pa*o), in 16-bit
    // fixed point. The alpha byte is the fourth in both BGRA and RGBA.
    const std::uint32_t weight = std::uint32_t(std::lround(double(opacity) * 65536.0));
    // Capturing the shared pointers keeps the three textures alive as long as the command exists.
    commandBuffer.encode([processed, base, output, weight]() -> std::expected<void, platform::GfxError> {
        const int width = base->width();
        platform::parallelRows(base->height(), [&](int rowBegin, int rowEnd) {
            for (int y = rowBegin; y < rowEnd; ++y) {
                const std::uint8_t* top = processed->row(y);
                const std::uint8_t* bottom = base->row(y);
                std::uint8_t* out = output->mutableRow(y);
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t topAlpha = top[4 * x + 3];
                    // The quotient is at most 65536, so the subtraction cannot wrap. At opacity
                    // 0.5 the weight is 32768; with an opaque top pixel the base weight is also
                    // 32768, and bytes 200 and 100 mix to 150. With top alpha 0 the base keeps its
                    // full weight.
                    const std::uint32_t baseWeight = 65536 - (topAlpha * weight + 127) / 255;
                    for (int c = 0; c < 4; ++c) {
                        const std::uint32_t mixed
                            = (top[4 * x + c] * weight + bottom[4 * x + c] * baseWeight + 32768) >> 16;
                        // A colour byte larger than its alpha can push the sum past 255; without
                        // the limit the cast would wrap to a dark value.
                        out[4 * x + c] = std::uint8_t(std::min<std::uint32_t>(mixed, 255));
                    }
                }
            }
        });
        return {};
    });
    return output;
}

} // namespace tessaroy::effects
