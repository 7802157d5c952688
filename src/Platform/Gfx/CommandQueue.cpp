#include "Platform/Gfx/CommandQueue.h"

#include "Platform/Gfx/CommandQueueLane.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"

namespace tessaroy::platform {

std::shared_ptr<CommandQueue> CommandQueue::make()
{
    std::shared_ptr<CommandQueue> queue(new CommandQueue);
    queue->lane_ = std::make_shared<CommandQueueLane>();
    queue->thread_ = std::thread([lane = queue->lane_] {
        raiseRealTimeThreadPriority();
        lane->run();
    });
    return queue;
}

CommandQueue::~CommandQueue()
{
    lane_->stop();
    // The last owner may be a completion handler on the lane's own thread; the lane outlives us there.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

SharedCommandBuffer CommandQueue::makeCommandBuffer()
{
    return SharedCommandBuffer(new CommandBuffer(lane_));
}

} // namespace tessaroy::platform
