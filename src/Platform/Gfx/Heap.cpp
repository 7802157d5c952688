/*
 * Hands out textures against a byte budget. makeTexture reserves the rounded size under the lock,
 * allocates outside it, and ties the refund to the owner object passed along with the texture. The
 * heap holds no list of its textures, only the sum of their sizes.
 */
#include "Platform/Gfx/Heap.h"

#include "Platform/Gfx/AlignedBlock.h"

namespace tessaroy::platform {

namespace {

constexpr std::size_t heapAlignmentBytes = 4096;

} // namespace

Heap::SizeAndAlign Heap::textureSizeAndAlign(const TextureDescriptor& descriptor)
{
    const int pixelBytes = bytesPerPixel(descriptor.pixelFormat);
    if (descriptor.width <= 0 || descriptor.height <= 0 || pixelBytes == 0)
        return {0, heapAlignmentBytes};
    const std::size_t bytes = alignedRowBytes(std::size_t(descriptor.width) * std::size_t(pixelBytes))
        * std::size_t(descriptor.height);
    // Rounds up to whole alignment units: 10000 bytes become 3 * 4096 = 12288.
    return {(bytes + heapAlignmentBytes - 1) / heapAlignmentBytes * heapAlignmentBytes, heapAlignmentBytes};
}

std::expected<std::shared_ptr<Heap>, GfxError> Heap::make(std::size_t sizeBytes)
{
    if (sizeBytes == 0)
        return std::unexpected(GfxError::invalidSize);
    // The constructor is private, which rules out make_shared. A shared_ptr must own the heap, or
    // weak_from_this in makeTexture would give an empty pointer.
    return std::shared_ptr<Heap>(new Heap(sizeBytes));
}

std::size_t Heap::usedSize() const
{
    std::lock_guard lock(mutex_);
    return usedBytes_;
}

void Heap::giveBack(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    usedBytes_ -= bytes;
}

std::expected<SharedTexture, GfxError> Heap::makeTexture(const TextureDescriptor& descriptor)
{
    const SizeAndAlign need = textureSizeAndAlign(descriptor);
    if (need.size == 0)
        return std::unexpected(
            bytesPerPixel(descriptor.pixelFormat) == 0 ? GfxError::unsupportedFormat : GfxError::invalidSize);
    {
        std::lock_guard lock(mutex_);
        // usedBytes_ never exceeds sizeBytes_, so this cannot wrap, whereas adding need.size to
        // the used bytes could overflow.
        if (sizeBytes_ - usedBytes_ < need.size)
            return std::unexpected(GfxError::heapFull);
        usedBytes_ += need.size;
    }
    auto block = makeAlignedBlock(need.size);
    if (!block) {
        giveBack(need.size);
        return std::unexpected(GfxError::allocationFailed);
    }
    std::uint8_t* bytes = block.get();
    // The budget is given back when the texture's memory goes, even if the heap went first.
    std::shared_ptr<void> owner(bytes, [block, heap = weak_from_this(), size = need.size](void*) {
        // The deleter's copy of the block keeps the memory alive; the weak reference lets the heap
        // go while textures remain, and then there is no budget to refund.
        if (auto alive = heap.lock())
            alive->giveBack(size);
    });
    // Must be the same row size as in textureSizeAndAlign, or the rows would not fit the reserved
    // block.
    const std::size_t rowBytes
        = alignedRowBytes(std::size_t(descriptor.width) * std::size_t(bytesPerPixel(descriptor.pixelFormat)));
    auto texture = Texture::wrap(descriptor, bytes, rowBytes, std::move(owner), true);
    return texture;
}

} // namespace tessaroy::platform
