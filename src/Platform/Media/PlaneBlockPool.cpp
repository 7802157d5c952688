/*
 * Blocks move between an idle list and handles whose deleter puts them back; one mutex guards the
 * list and the count of blocks made.
 */
#include "Platform/Media/PlaneBlockPool.h"

#include "Platform/Gfx/AlignedBlock.h"

namespace tessaroy::platform {

std::shared_ptr<PlaneBlockPool> PlaneBlockPool::make(std::size_t blockBytes, int maximumBlockCount)
{
    return std::shared_ptr<PlaneBlockPool>(new PlaneBlockPool(blockBytes, maximumBlockCount));
}

std::shared_ptr<std::uint8_t> PlaneBlockPool::take()
{
    std::shared_ptr<std::uint8_t> block;
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            block = std::move(idle_.back());
            idle_.pop_back();
        } else if (blockCount_ < maximumBlockCount_) {
            block = makeAlignedBlock(blockBytes_);
            if (!block)
                return nullptr;
            // Counted only after the allocation succeeded, so a failed one uses up no slot.
            ++blockCount_;
        } else {
            return nullptr;
        }
    }
    // The handle given out returns the block to the pool when its last holder lets go.
    std::uint8_t* bytes = block.get();
    // The deleter co-owns the block but holds the pool weakly: with the pool gone, the block is
    // not returned and its memory goes with the deleter.
    return std::shared_ptr<std::uint8_t>(bytes, [weak = weak_from_this(), block](std::uint8_t*) mutable {
        if (auto pool = weak.lock()) {
            std::lock_guard lock(pool->mutex_);
            pool->idle_.push_back(std::move(block));
        }
    });
}

} // namespace tessaroy::platform
