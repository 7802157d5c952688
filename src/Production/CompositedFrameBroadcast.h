// Hands every composited picture of a bus to each of its readers: one newest-only mailbox per reader,
// so a slow reader never holds up the compositor or another reader, and all of them see the same
// texture. Readers are held weakly: releasing a mailbox unsubscribes it.
//
// Owned by the bus compositor. Thread-safe: readers open from any thread, pictures are published on
// the compositor's thread.
#pragma once

#include "Production/CompositedFrameMailbox.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tessaroy::production {

class CompositedFrameBroadcast {
public:
    // A new reader; it already holds the newest picture, if there is one, as unread.
    std::shared_ptr<CompositedFrameMailbox> openReader(
        CompositedFrameMailbox::Kind kind = CompositedFrameMailbox::Kind::newestPicture);
    void publish(const CompositedFrame& frame);
    CompositedFrame latest() const;
    std::size_t readerCount() const;

private:
    mutable std::mutex mutex_;
    CompositedFrame latest_;
    std::vector<std::weak_ptr<CompositedFrameMailbox>> readers_;
};

} // namespace tessaroy::production
