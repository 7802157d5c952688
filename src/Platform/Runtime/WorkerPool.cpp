#include "Platform/Runtime/WorkerPool.h"

#include "Platform/Runtime/QueuedPost.h"

namespace tessaroy::platform {

void WorkerPool::post(std::function<void()> job)
{
    postToThreadPool(std::move(job));
}

} // namespace tessaroy::platform
