/*
 * Lends out textures from rings kept in a map by size and format. acquire stamps the ring with the
 * current tick and looks for a texture whose only owner is the ring; tick advances the counter and
 * erases rings whose stamp is too old. There is no call to return a texture: dropping the last
 * outside reference frees it for reuse.
 */
#include "Platform/Gfx/EffectTexturePool.h"

#include <fmt/format.h>

namespace tessaroy::platform {

// The limit is at least 1, which drops a ring on the first tick after its last use. A negative
// value would become a huge unsigned number in tick().
EffectTexturePool::EffectTexturePool(std::shared_ptr<const Device> device, int idleTicksBeforeEviction)
    : device_(std::move(device))
    , idleTicksBeforeEviction_(std::max(1, idleTicksBeforeEviction))
{
}

std::string EffectTexturePool::key(int width, int height, PixelFormat pixelFormat)
{
    return fmt::format("{}x{}x{}", width, height, rawValue(pixelFormat));
}

SharedTexture EffectTexturePool::makeTexture(
    int width, int height, PixelFormat pixelFormat, std::size_t position) const
{
    TextureDescriptor descriptor {width, height, pixelFormat,
        TextureUsage::shaderRead | TextureUsage::shaderWrite | TextureUsage::renderTarget,
        fmt::format("EffectPool {}x{} #{}", width, height, position)};
    auto texture = device_->makeTexture(descriptor);
    // The reason for a failure is dropped here; callers see only null.
    return texture ? std::move(*texture) : nullptr;
}

SharedTexture EffectTexturePool::acquire(int width, int height, PixelFormat pixelFormat)
{
    std::lock_guard lock(mutex_);
    const std::string ringKey = key(width, height, pixelFormat);
    auto [found, created] = rings_.try_emplace(ringKey);
    Ring& ring = found->second;
    // Stamped before the outcome is known, so an empty or fully held ring also stays as long as it
    // is asked for.
    ring.lastUsedTick = tick_;
    if (created) {
        // Kinds the device cannot make leave an empty ring behind, so they are not retried every frame.
        for (std::size_t i = 0; i < ringSize; ++i)
            if (auto texture = makeTexture(width, height, pixelFormat, i))
                ring.textures.push_back(std::move(texture));
    }
    if (ring.textures.empty())
        return nullptr;
    // Only the pool holds a free texture; nobody can take a new hold on it except through this lock.
    const std::size_t count = ring.textures.size();
    for (std::size_t step = 0; step < count; ++step) {
        // Starts after the texture handed out last and wraps: with next = 2 and three textures the
        // order is 2, 0, 1.
        const std::size_t index = (ring.next + step) % count;
        if (ring.textures[index].use_count() == 1) {
            ring.next = (index + 1) % count;
            return ring.textures[index];
        }
    }
    if (count < std::size_t(maximumRingSize)) {
        if (auto texture = makeTexture(width, height, pixelFormat, count)) {
            ring.textures.push_back(texture);
            // The new texture sits at the end, so the next search begins at the front.
            ring.next = 0;
            return texture;
        }
    }
    // Reached when the ring is at its maximum and also when growing it failed; an empty ring
    // returned earlier and is not counted.
    ++refusedCount_;
    return nullptr;
}

void EffectTexturePool::clear()
{
    std::lock_guard lock(mutex_);
    rings_.clear();
}

void EffectTexturePool::tick()
{
    std::lock_guard lock(mutex_);
    ++tick_;
    std::erase_if(rings_, [&](const auto& entry) {
        // With a limit of 600, a ring last used at tick 10 goes at tick 610. The subtraction
        // cannot wrap, since stamps are copies of a counter that only rises.
        const bool idle = tick_ - entry.second.lastUsedTick >= std::uint64_t(idleTicksBeforeEviction_);
        evictedPoolCount_ += idle ? 1 : 0;
        return idle;
    });
}

EffectTexturePoolStats EffectTexturePool::stats() const
{
    std::lock_guard lock(mutex_);
    EffectTexturePoolStats stats;
    stats.poolCount = int(rings_.size());
    for (const auto& [ringKey, ring] : rings_) {
        stats.textureCount += int(ring.textures.size());
        for (const auto& texture : ring.textures) {
            stats.texturesInUse += texture.use_count() > 1 ? 1 : 0;
            stats.bytes += texture->allocatedSize();
        }
    }
    stats.evictedPoolCount = evictedPoolCount_;
    stats.refusedCount = refusedCount_;
    return stats;
}

} // namespace tessaroy::platform
