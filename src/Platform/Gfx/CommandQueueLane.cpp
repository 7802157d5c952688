/*
 * One mutex guards both the stop flag and the list, so a buffer is either refused or queued before
 * the loop can end.
 */
#include "Platform/Gfx/CommandQueueLane.h"

namespace tessaroy::platform {

bool CommandQueueLane::enqueue(SharedCommandBuffer buffer)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        pending_.push_back(std::move(buffer));
    }
    wake_.notify_one();
    return true;
}

void CommandQueueLane::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

void CommandQueueLane::run()
{
    for (;;) {
        SharedCommandBuffer buffer;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            // Empty here means stopping; with buffers still pending, the loop runs them first.
            if (pending_.empty())
                return;
            buffer = std::move(pending_.front());
            pending_.pop_front();
        }
        // Run unlocked, so other threads can commit meanwhile.
        buffer->execute();
    }
}

} // namespace tessaroy::platform
