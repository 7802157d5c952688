/*
 * Turns a command buffer's completion callback into something a coroutine can await, through a
 * shared channel; a null buffer completes at once.
 */
#include "Production/CommandCompletion.h"

#include "Platform/Runtime/Channel.h"

namespace tessaroy::production {

QCoro::Task<void> commandCompletion(platform::SharedCommandBuffer commandBuffer)
{
    if (!commandBuffer)
        co_return;
    auto done = std::make_shared<platform::Channel<bool>>();
    commandBuffer->addCompletedHandler([done](const platform::CommandBuffer&) { done->send(true); });
    co_await done->receive();
}

} // namespace tessaroy::production
