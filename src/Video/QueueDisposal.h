// Ends an object's serial queue safely from wherever the object dies. A queued job may hold the last
// reference to its owner, so the owner can be destroyed on its own queue's thread; a queue cannot join
// itself, so it is then handed to the main thread to finish there.
#pragma once

#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <memory>

namespace tessaroy::video {

inline void disposeQueue(std::unique_ptr<platform::SerialExecutor> queue)
{
    if (!queue || !queue->isCurrent())
        return;
    platform::MainThread::post([last = std::shared_ptr<platform::SerialExecutor>(std::move(queue))] {});
}

} // namespace tessaroy::video
