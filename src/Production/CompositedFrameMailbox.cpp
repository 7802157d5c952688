#include "Production/CompositedFrameMailbox.h"

namespace tessaroy::production {

std::optional<CompositedFrame> CompositedFrameMailbox::take()
{
    std::lock_guard lock(mutex_);
    if (!unread_)
        return std::nullopt;
    unread_ = false;
    return latest_;
}

CompositedFrame CompositedFrameMailbox::latest() const
{
    std::lock_guard lock(mutex_);
    return latest_;
}

std::uint64_t CompositedFrameMailbox::droppedCount() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

void CompositedFrameMailbox::deliver(CompositedFrame frame)
{
    std::lock_guard lock(mutex_);
    if (unread_)
        ++dropped_;
    latest_ = std::move(frame);
    unread_ = true;
}

} // namespace tessaroy::production
