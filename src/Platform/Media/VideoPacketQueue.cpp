/*
 * Passes items between threads through one deque under one mutex. A single condition variable
 * serves both those waiting for room and those waiting for an item, so each change wakes all
 * waiters, who check their own condition again. Closing discards what is queued and ends both
 * kinds of wait.
 */
#include "Platform/Media/VideoPacketQueue.h"

extern "C" {
#include <libavcodec/packet.h>
}

namespace tessaroy::platform {

void PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

PacketPointer makePacket()
{
    return PacketPointer(av_packet_alloc());
}

bool VideoPacketQueue::push(VideoPacketItem item)
{
    std::unique_lock lock(mutex_);
    // Only packets wait. A marker goes in even when the queue is full, so the count can pass the
    // capacity: with 8 of 8 packets queued, a drain becomes the ninth item.
    if (item.kind == VideoPacketItem::Kind::packet)
        changed_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
    if (closed_)
        return false;
    items_.push_back(std::move(item));
    lock.unlock();
    changed_.notify_all();
    return true;
}

void VideoPacketQueue::replaceWith(VideoPacketItem marker)
{
    // Declared outside the locked block, so the dropped packets are freed after the mutex is
    // released.
    std::deque<VideoPacketItem> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
        items_.push_back(std::move(marker));
    }
    changed_.notify_all();
}

std::optional<VideoPacketItem> VideoPacketQueue::pop()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || !items_.empty(); });
    if (closed_)
        return std::nullopt;
    VideoPacketItem item = std::move(items_.front());
    items_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return item;
}

bool VideoPacketQueue::isFull() const
{
    std::lock_guard lock(mutex_);
    return items_.size() >= capacity_;
}

void VideoPacketQueue::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        items_.clear();
    }
    changed_.notify_all();
}

} // namespace tessaroy::platform
