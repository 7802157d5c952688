// Awaits a committed command buffer in a coroutine: the coroutine goes on, on its own thread's event
// loop, once the buffer's work and its earlier completion handlers have run (in a later turn at once
// when they already have). Never blocks a thread. Lives in the awaiting coroutine's frame; the awaiting
// thread must run an event loop.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Runtime/CoroutineResumer.h"

#include <coroutine>

namespace tessaroy::platform {

class CommandBufferCompletion {
public:
    explicit CommandBufferCompletion(SharedCommandBuffer commandBuffer)
        : commandBuffer_(std::move(commandBuffer))
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        CoroutineResumer resumer;
        commandBuffer_->addCompletedHandler(
            [resumer, handle](const CommandBuffer&) { resumer.resume(handle); });
    }
    void await_resume() const noexcept { }

private:
    SharedCommandBuffer commandBuffer_;
};

} // namespace tessaroy::platform
