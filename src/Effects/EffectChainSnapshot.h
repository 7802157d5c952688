// One consistent state of an effect chain as render threads see it: the enabled flag, the opacity, the
// revision, and each effect with the render state it had when the snapshot was taken. The chain makes a
// new snapshot on the main thread after every edit and swaps it in atomically; a render keeps the one it
// took for the whole frame, whatever the user edits meanwhile. Immutable; any thread.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Effects/EffectRenderState.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessaroy::effects {

struct EffectChainSnapshot {
    struct Entry {
        std::shared_ptr<const BaseVideoEffect> effect;
        SharedEffectRenderState state;
    };

    bool isEnabled = true;
    float opacity = 1.0f;
    std::uint64_t revision = 0;
    std::vector<Entry> effects;
    std::string cacheSignature;

    // Encodes the enabled effects one after the other on `commandBuffer` (never committing it), each into
    // a texture from `pool` when one is given, then mixes the last result over `input` by the clamped
    // opacity: the input at or below 0.001 (or for a non-number), the result at or above 0.999, a blend
    // in between. Returns `input` itself when nothing was applied; never null for a non-null input.
    platform::SharedTexture apply(const platform::SharedTexture& input,
        platform::CommandBuffer& commandBuffer, const platform::Device& device,
        platform::EffectTexturePool* pool) const;

    // `processed` with its alpha scaled by `opacity`, drawn over `base`, in a new texture of the base's
    // size and format; `processed` itself when the two differ in size or format or no texture can be had.
    static platform::SharedTexture blend(const platform::SharedTexture& processed,
        const platform::SharedTexture& base, float opacity, platform::CommandBuffer& commandBuffer,
        const platform::Device& device);
};

using SharedEffectChainSnapshot = std::shared_ptr<const EffectChainSnapshot>;

} // namespace tessaroy::effects
