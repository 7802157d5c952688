// The pending list and thread side of a `CommandQueue`, shared with its thread so that the queue may be
// released from a completion handler. Internal to the graphics layer; guarded by `mutex`.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tessaroy::platform {

class CommandQueueLane {
public:
    // False once the queue is gone.
    bool enqueue(SharedCommandBuffer buffer);
    void stop();
    void run();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SharedCommandBuffer> pending_;
    bool stopping_ = false;
};

} // namespace tessaroy::platform
