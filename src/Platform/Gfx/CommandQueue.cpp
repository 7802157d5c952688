#include "Platform/Gfx/CommandQueue.h"

#include "Platform/Gfx/CommandQueueLane.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "Platform/Runtime/ReleaseInBackground.h"

namespace tessaroy::platform {

std::shared_ptr<CommandQueue> CommandQueue::make()
{
    std::shared_ptr<CommandQueue> queue(new CommandQueue);
    queue->lane_ = std::make_shared<CommandQueueLane>();
    queue->thread_ = std::jthread([lane = queue->lane_] {
        raiseRealTimeThreadPriority();
        lane->run();
    });
    return queue;
}

CommandQueue::~CommandQueue()
{
    lane_->stop();
    // The last owner may be a completion handler on the lane's own thread; the lane outlives us there.
    // Elsewhere the thread is joined on the release thread: waiting here for the lane to finish what was
    // committed, on a busy machine, held a closing window up for tens of milliseconds.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        releaseInBackground(std::move(thread_));
}

SharedCommandBuffer CommandQueue::makeCommandBuffer()
{
    return SharedCommandBuffer(new CommandBuffer(lane_));
}

} // namespace tessaroy::platform
