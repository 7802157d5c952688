/*
 * Sorts delivered pictures into one unread queue by the reader's kind: it holds at most one
 * picture for newestPicture and at most keptTicks for everyTick.
 */
#include "Production/CompositedFrameMailbox.h"

namespace tessaroy::production {

std::optional<CompositedFrame> CompositedFrameMailbox::take()
{
    std::lock_guard lock(mutex_);
    if (unread_.empty())
        return std::nullopt;
    CompositedFrame frame = std::move(unread_.front());
    unread_.pop_front();
    return frame;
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
    const bool samePicture
        = latest_.texture && frame.texture == latest_.texture && frame.sequence == latest_.sequence;
    latest_ = frame;
    if (kind_ == Kind::newestPicture) {
        if (samePicture) {
            // A picture already taken is not queued again; one still waiting gets the later stamp.
            if (!unread_.empty())
                unread_.front().hostTimeNanoseconds = frame.hostTimeNanoseconds;
            return;
        }
        if (!unread_.empty()) {
            ++dropped_;
            unread_.clear();
        }
    } else if (unread_.size() >= keptTicks) {
        // With 8 ticks waiting, the ninth pushes out the first and counts one drop, so the order
        // of the rest stands.
        ++dropped_;
        unread_.pop_front();
    }
    unread_.push_back(std::move(frame));
}

} // namespace tessaroy::production
