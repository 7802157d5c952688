// Output textures for effects: a ring per size and pixel format, three made on first use and reused.
// A texture is handed out only when nobody else holds it any more, so a frame still being shown or
// still being written is never handed out again; when the whole ring is held the ring grows (up to
// `maximumRingSize`), and past that `acquire` gives nothing and the effect makes its own output.
// Rings not asked for during `idleTicksBeforeEviction` ticks are dropped. Any thread; one lock guards all.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessaroy::platform {

struct EffectTexturePoolStats {
    int poolCount = 0;
    int textureCount = 0;
    int texturesInUse = 0;
    std::size_t bytes = 0;
    std::size_t evictedPoolCount = 0;
    std::size_t refusedCount = 0; // requests that found every texture of a full ring held

    bool operator==(const EffectTexturePoolStats&) const = default;
};

class EffectTexturePool {
public:
    static constexpr int ringSize = 3;
    static constexpr int maximumRingSize = 8;

    explicit EffectTexturePool(std::shared_ptr<const Device> device, int idleTicksBeforeEviction = 600);

    // "1920x1080x80": width, height, pixel-format raw value.
    static std::string key(int width, int height, PixelFormat pixelFormat);

    // Null when no texture of that kind can be made or every one is held.
    SharedTexture acquire(int width, int height, PixelFormat pixelFormat);
    // Forgets every ring; textures still held stay valid for their holders.
    void clear();
    // One frame has passed; drops the rings idle for too long.
    void tick();
    EffectTexturePoolStats stats() const;

private:
    struct Ring {
        std::vector<SharedTexture> textures;
        std::size_t next = 0;
        std::uint64_t lastUsedTick = 0;
    };
    SharedTexture makeTexture(int width, int height, PixelFormat pixelFormat, std::size_t position) const;

    std::shared_ptr<const Device> device_;
    const int idleTicksBeforeEviction_;
    mutable std::mutex mutex_;
    std::map<std::string, Ring> rings_;
    std::uint64_t tick_ = 0;
    std::size_t evictedPoolCount_ = 0;
    std::size_t refusedCount_ = 0;
};

} // namespace tessaroy::platform
