/*
 * Hands out pixel buffers over recycled memory blocks of one layout. `makePixelBuffer` takes an
 * idle block or allocates a new one, and gives the buffer an owner whose deleter passes the block
 * to `recycle`. The mutex guards the idle list and the counters, while allocation happens outside
 * it.
 */
#include "Platform/Gfx/PixelBufferPool.h"

#include "Platform/Gfx/AlignedBlock.h"

namespace tessaroy::platform {

// A negative maximum becomes 0, which means no limit.
PixelBufferPool::PixelBufferPool(
    PixelBufferFormat format, int width, int height, PixelBuffer::Layout layout, int maximum)
    : format_(format)
    , width_(width)
    , height_(height)
    , layout_(layout)
    , maximumBufferCount_(std::max(0, maximum))
{
}

std::expected<std::shared_ptr<PixelBufferPool>, GfxError> PixelBufferPool::make(
    PixelBufferFormat format, int width, int height, int maximumBufferCount)
{
    auto layout = PixelBuffer::layoutFor(format, width, height);
    if (!layout)
        return std::unexpected(layout.error());
    return std::shared_ptr<PixelBufferPool>(
        new PixelBufferPool(format, width, height, *layout, maximumBufferCount));
}

std::expected<std::shared_ptr<PixelBuffer>, GfxError> PixelBufferPool::makePixelBuffer()
{
    std::shared_ptr<std::uint8_t> block;
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            // The most recently returned block goes out first.
            block = std::move(idle_.back());
            idle_.pop_back();
        } else if (maximumBufferCount_ > 0 && bufferCount_ >= maximumBufferCount_) {
            ++refusedCount_;
            return std::unexpected(GfxError::poolExhausted);
        } else {
            // The slot is counted before the block exists, so threads allocating at the same time
            // cannot pass the limit together. A failed allocation gives the slot back below.
            ++bufferCount_;
        }
    }
    if (!block) {
        block = makeAlignedBlock(layout_.byteCount);
        if (!block) {
            std::lock_guard lock(mutex_);
            --bufferCount_;
            return std::unexpected(GfxError::allocationFailed);
        }
    }
    std::array<PixelBuffer::Plane, 2> planes = layout_.planes;
    for (int i = 0; i < layout_.planeCount; ++i)
        planes[std::size_t(i)].data = block.get() + layout_.offsets[std::size_t(i)];
    // Read before `block` moves into the deleter, which leaves it empty.
    std::uint8_t* memory = block.get();
    // The block returns when its last user goes; if the pool went first, it is simply freed.
    std::shared_ptr<void> owner(memory, [block = std::move(block), pool = weak_from_this()](void*) mutable {
        if (auto alive = pool.lock())
            alive->recycle(std::move(block));
    });
    return PixelBuffer::wrap(format_, width_, height_,
        std::span<const PixelBuffer::Plane>(planes.data(), std::size_t(layout_.planeCount)),
        std::move(owner));
}

void PixelBufferPool::recycle(std::shared_ptr<std::uint8_t> block)
{
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(block));
}

void PixelBufferPool::flush()
{
    // Declared before the lock, so it is destroyed after the unlock and the blocks are freed
    // without holding up other threads. Blocks in use stay counted and can still return later.
    std::vector<std::shared_ptr<std::uint8_t>> dropped;
    std::lock_guard lock(mutex_);
    bufferCount_ -= int(idle_.size());
    dropped.swap(idle_);
}

PixelBufferPoolStats PixelBufferPool::stats() const
{
    // With 3 blocks counted and 1 idle, 2 are in use; a slot whose block is still being allocated
    // counts as in use too.
    std::lock_guard lock(mutex_);
    return {bufferCount_, bufferCount_ - int(idle_.size()), std::size_t(bufferCount_) * layout_.byteCount,
        refusedCount_};
}

} // namespace tessaroy::platform
