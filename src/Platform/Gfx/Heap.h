// A memory budget that textures are made from, so that a ring of output textures is sized once per
// kind. A texture gives its bytes back when its last holder lets it go. Made by a `Device`; shared by its
// owner and the textures made from it; thread-safe.
#pragma once

#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/TextureDescriptor.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>

namespace tessaroy::platform {

class Heap : public std::enable_shared_from_this<Heap> {
public:
    struct SizeAndAlign {
        std::size_t size = 0;
        std::size_t align = 1;
    };
    // What a texture of this kind takes from a heap; 0 bytes for a kind that cannot be made.
    static SizeAndAlign textureSizeAndAlign(const TextureDescriptor& descriptor);

    static std::expected<std::shared_ptr<Heap>, GfxError> make(std::size_t sizeBytes);

    std::size_t size() const { return sizeBytes_; }
    std::size_t usedSize() const;

    // `heapFull` when the rest of the budget is too small; never falls back to other memory.
    std::expected<SharedTexture, GfxError> makeTexture(const TextureDescriptor& descriptor);

private:
    explicit Heap(std::size_t sizeBytes)
        : sizeBytes_(sizeBytes)
    {
    }
    void giveBack(std::size_t bytes);

    const std::size_t sizeBytes_;
    mutable std::mutex mutex_;
    std::size_t usedBytes_ = 0;
};

} // namespace tessaroy::platform
