// Keeps one heap sized for three textures of one kind (size, pixel format, usage), for a playback's ring
// of output textures, and makes a new one only when the kind changes. Textures already made from an old
// heap stay valid while they are held. Owned by one playback and used only on its frame path.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Heap.h"

#include <memory>
#include <string>

namespace tessaroy::platform {

class TextureHeapPool {
public:
    static constexpr int texturesPerHeap = 3;

    explicit TextureHeapPool(std::shared_ptr<Device> device)
        : device_(std::move(device))
    {
    }

    // "1920x1080-80-3": width, height, pixel-format raw value, usage bits.
    static std::string key(int width, int height, PixelFormat pixelFormat, TextureUsage usage);

    // Afterwards `heap()` holds textures of that kind, or is empty when none could be made (the next call
    // with the same kind tries again).
    void ensureHeap(int width, int height, PixelFormat pixelFormat, TextureUsage usage);
    const std::shared_ptr<Heap>& heap() const { return heap_; }

private:
    std::shared_ptr<Device> device_;
    std::shared_ptr<Heap> heap_;
    std::string currentKey_;
};

} // namespace tessaroy::platform
