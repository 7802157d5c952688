/*
 * Jobs take postToThreadPool, which orders poster before work for the thread sanitizer.
 */
#include "Platform/Runtime/BlockingWork.h"

#include "Platform/Runtime/QueuedPost.h"

namespace tessaroy::platform {

void BlockingWork::post(std::function<void()> job)
{
    postToThreadPool(std::move(job));
}

} // namespace tessaroy::platform
