// Waiting for a committed command buffer without blocking: the awaiting coroutine resumes on its own
// thread's event loop once the buffer's work has run. For readers that hand a result texture on only
// when its pixels are written. Any thread with an event loop.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Runtime/Task.h"

namespace tessaroy::production {

QCoro::Task<void> commandCompletion(platform::SharedCommandBuffer commandBuffer);

} // namespace tessaroy::production
