/*
 * Hands encoded packets from one thread to another under one mutex, with limits on their number
 * and their bytes. It can end in two ways: finish() lets pop() empty the queue first, while
 * close() makes pop() return nothing at once.
 */
#include "Streaming/RtmpPacketQueue.h"

#include <algorithm>

namespace tessaroy::streaming {

RtmpPacketQueue::RtmpPacketQueue(std::size_t maxPackets, std::size_t maxBytes)
    : maxPackets_(maxPackets)
    , maxBytes_(maxBytes)
{
}

bool RtmpPacketQueue::push(Item item)
{
    std::unique_lock lock(mutex_);
    if (closed_ || finished_ || !item.packet)
        return false;
    const std::size_t size = static_cast<std::size_t>(std::max(item.packet->size, 0));
    // With room for 240 packets, the 241st is refused; so is one whose size would take the total
    // past the byte limit.
    const bool full = items_.size() >= maxPackets_ || bytes_ + size > maxBytes_;
    if (item.video) {
        // Room alone does not end the dropping: a packet that depends on a dropped one is refused
        // until a keyframe fits.
        if (full || (droppingUntilKeyframe_ && !item.keyframe)) {
            droppingUntilKeyframe_ = true;
            ++droppedVideo_;
            return false;
        }
        droppingUntilKeyframe_ = false;
    } else if (full) {
        ++droppedAudio_;
        return false;
    }
    bytes_ += size;
    items_.push_back(std::move(item));
    lock.unlock();
    ready_.notify_one();
    return true;
}

std::optional<RtmpPacketQueue::Item> RtmpPacketQueue::pop()
{
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || finished_ || !items_.empty(); });
    if (closed_ || items_.empty())
        return std::nullopt;
    Item item = std::move(items_.front());
    items_.pop_front();
    bytes_ -= static_cast<std::size_t>(std::max(item.packet->size, 0));
    return item;
}

void RtmpPacketQueue::finish()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    ready_.notify_all();
}

void RtmpPacketQueue::close()
{
    std::deque<Item> released;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Swapped out so that the packets are freed after the lock is released.
        released.swap(items_);
        bytes_ = 0;
    }
    ready_.notify_all();
}

} // namespace tessaroy::streaming
