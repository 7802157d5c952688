// One subscriber's frames from the frame bus: a newest-only slot per source, handed out in turn, so
// a source that publishes fast replaces only its own unread frames and never pushes out a slower
// source's. A frame that replaced an unread one of its source counts as dropped, per source. Senders
// on any thread; a receiver is a coroutine on a thread with a running Qt event loop, resumed there.
// After finish() the frames already waiting are still received, then every receive yields none.
// Held by std::shared_ptr by the bus and the subscriber; one short lock guards its slots.
#pragma once

#include "Director/CVFrame.h"
#include "Platform/Runtime/Channel.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace tessaroy::director {

class FrameMailbox {
public:
    FrameMailbox() = default;
    FrameMailbox(const FrameMailbox&) = delete;
    FrameMailbox& operator=(const FrameMailbox&) = delete;

    enum class Delivery { refused, waiting, replacedUnread };

    // Refused, and the frame is discarded, once the mailbox is finished.
    Delivery send(CVFrame frame);
    // Idempotent; a pending receive completes with none.
    void finish();
    bool isFinished() const;

    // The frame of the source whose turn it is, or none once finished and empty.
    QCoro::Task<std::optional<CVFrame>> receive();
    std::optional<CVFrame> tryReceive();

    // Sources with an unread frame.
    std::size_t size() const;
    std::uint64_t droppedCount() const;
    QHash<QString, std::uint64_t> droppedCountsBySource() const;

private:
    mutable std::mutex mutex_;
    QHash<QString, CVFrame> waiting_;
    // Sources with a waiting frame, in the order they get their turn.
    std::deque<QString> turns_;
    QHash<QString, std::uint64_t> dropped_;
    bool finished_ = false;
    // Rung on every send and at finish; a receiver waits on it only while no frame waits.
    platform::Channel<bool> doorbell_ {platform::ChannelPolicy::newestOnly};
};

} // namespace tessaroy::director
