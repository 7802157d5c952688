/*
 * Keeps the newest picture and the weak list of readers under one mutex: publish stores and passes
 * on, openReader seeds a new mailbox from what is stored.
 */
#include "Production/CompositedFrameBroadcast.h"

#include <algorithm>

namespace tessaroy::production {

std::shared_ptr<CompositedFrameMailbox> CompositedFrameBroadcast::openReader(
    CompositedFrameMailbox::Kind kind)
{
    auto reader = std::make_shared<CompositedFrameMailbox>(kind);
    // Seeding and joining share one lock, so no picture can be published between the two and miss
    // the new reader.
    std::lock_guard lock(mutex_);
    if (latest_.texture)
        reader->deliver(latest_);
    readers_.push_back(reader);
    return reader;
}

void CompositedFrameBroadcast::publish(const CompositedFrame& frame)
{
    // Strong references keep the mailboxes alive while they are delivered to after the lock is
    // released.
    std::vector<std::shared_ptr<CompositedFrameMailbox>> live;
    {
        std::lock_guard lock(mutex_);
        latest_ = frame;
        std::erase_if(readers_, [](const auto& reader) { return reader.expired(); });
        for (const auto& reader : readers_)
            if (auto held = reader.lock())
                live.push_back(std::move(held));
    }
    for (const auto& reader : live)
        reader->deliver(frame);
}

CompositedFrame CompositedFrameBroadcast::latest() const
{
    std::lock_guard lock(mutex_);
    return latest_;
}

std::size_t CompositedFrameBroadcast::readerCount() const
{
    std::lock_guard lock(mutex_);
    return std::size_t(std::count_if(
        readers_.begin(), readers_.end(), [](const auto& reader) { return !reader.expired(); }));
}

} // namespace tessaroy::production
