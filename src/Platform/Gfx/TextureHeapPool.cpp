/*
 * Sizes a heap for one kind of texture and keeps it while calls ask for that same kind. The key is
 * stored even when no heap was made, so the check for reuse looks at the heap too.
 */
#include "Platform/Gfx/TextureHeapPool.h"

#include <fmt/format.h>

namespace tessaroy::platform {

std::string TextureHeapPool::key(int width, int height, PixelFormat pixelFormat, TextureUsage usage)
{
    return fmt::format("{}x{}-{}-{}", width, height, rawValue(pixelFormat), std::uint32_t(usage));
}

void TextureHeapPool::ensureHeap(int width, int height, PixelFormat pixelFormat, TextureUsage usage)
{
    std::string wanted = key(width, height, pixelFormat, usage);
    if (wanted == currentKey_ && heap_)
        return;
    const Heap::SizeAndAlign need = device_->heapTextureSizeAndAlign({width, height, pixelFormat, usage, {}});
    const std::size_t align = std::max<std::size_t>(need.align, 1);
    // Rounded up so that every texture can start aligned: size 1000 at alignment 256 takes 1024,
    // and three take 3072.
    const std::size_t rounded = (need.size + align - 1) / align * align;
    auto made = device_->makeHeap(rounded * texturesPerHeap);
    heap_ = made ? std::move(*made) : nullptr;
    currentKey_ = std::move(wanted);
}

} // namespace tessaroy::platform
