#include "Director/FrameMailbox.h"

#include <numeric>

namespace tessaroy::director {

FrameMailbox::Delivery FrameMailbox::send(CVFrame frame)
{
    Delivery delivery = Delivery::waiting;
    {
        std::lock_guard lock(mutex_);
        if (finished_)
            return Delivery::refused;
        const QString sourceID = frame.sourceID;
        const auto unread = waiting_.find(sourceID);
        if (unread != waiting_.end()) {
            // The source keeps its place in the turns; only its own older frame goes.
            *unread = std::move(frame);
            ++dropped_[sourceID];
            delivery = Delivery::replacedUnread;
        } else {
            waiting_.insert(sourceID, std::move(frame));
            turns_.push_back(sourceID);
        }
    }
    doorbell_.send(true);
    return delivery;
}

void FrameMailbox::finish()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    doorbell_.finish();
}

bool FrameMailbox::isFinished() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

QCoro::Task<std::optional<CVFrame>> FrameMailbox::receive()
{
    while (true) {
        if (auto frame = tryReceive())
            co_return frame;
        if (isFinished())
            co_return std::nullopt;
        // A ring between the look above and this wait is kept by the doorbell, so no frame is
        // missed; a ring for a frame already taken only sends the loop round once more.
        const auto rung = co_await doorbell_.receive();
        if (!rung)
            co_return tryReceive();
    }
}

std::optional<CVFrame> FrameMailbox::tryReceive()
{
    std::lock_guard lock(mutex_);
    if (turns_.empty())
        return std::nullopt;
    const QString sourceID = turns_.front();
    turns_.pop_front();
    return waiting_.take(sourceID);
}

std::size_t FrameMailbox::size() const
{
    std::lock_guard lock(mutex_);
    return turns_.size();
}

std::uint64_t FrameMailbox::droppedCount() const
{
    std::lock_guard lock(mutex_);
    return std::accumulate(dropped_.cbegin(), dropped_.cend(), std::uint64_t(0));
}

QHash<QString, std::uint64_t> FrameMailbox::droppedCountsBySource() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

} // namespace tessaroy::director
