/*
 * Carries a buffer through its states: items and handlers gather under the mutex, `commit` passes
 * the buffer to the lane, and `execute` takes both lists out and runs them unlocked. Since nothing
 * foreign runs under the mutex, items and handlers may ask for `status` or add handlers.
 */
#include "Platform/Gfx/CommandBuffer.h"

#include "Platform/Gfx/CommandQueueLane.h"

namespace tessaroy::platform {

void CommandBuffer::encode(const ComputePipeline& pipeline, KernelArguments arguments)
{
    encode([pipeline, arguments = std::move(arguments)] { return pipeline.run(arguments); });
}

void CommandBuffer::encode(WorkItem item)
{
    std::lock_guard lock(mutex_);
    if (status_ == CommandBufferStatus::notEnqueued)
        items_.push_back(std::move(item));
}

void CommandBuffer::addCompletedHandler(CompletedHandler handler)
{
    {
        // The check shares its lock with the swap in `execute`, so a handler is either in the list
        // taken there or run here, never lost.
        std::lock_guard lock(mutex_);
        if (status_ != CommandBufferStatus::completed && status_ != CommandBufferStatus::error) {
            handlers_.push_back(std::move(handler));
            return;
        }
    }
    handler(*this);
}

std::expected<void, GfxError> CommandBuffer::commit()
{
    {
        std::lock_guard lock(mutex_);
        if (status_ != CommandBufferStatus::notEnqueued)
            return std::unexpected(GfxError::alreadyCommitted);
        // Set before the lane sees the buffer, as its thread may move the status on at once.
        status_ = CommandBufferStatus::committed;
    }
    auto lane = lane_.lock();
    // With the lane gone or stopping, the work runs here, and `commit` returns only after the
    // handlers have.
    if (!lane || !lane->enqueue(shared_from_this()))
        execute();
    return {};
}

void CommandBuffer::execute()
{
    std::vector<WorkItem> items;
    {
        std::lock_guard lock(mutex_);
        status_ = CommandBufferStatus::scheduled;
        items.swap(items_);
    }
    std::optional<GfxError> failure;
    for (auto& item : items) {
        if (auto done = item(); !done) {
            failure = done.error();
            break;
        }
    }
    // The work items hold textures; let them go before anyone is told the work is done.
    items.clear();
    std::vector<CompletedHandler> handlers;
    {
        std::lock_guard lock(mutex_);
        error_ = failure;
        status_ = failure ? CommandBufferStatus::error : CommandBufferStatus::completed;
        handlers.swap(handlers_);
    }
    for (auto& handler : handlers)
        handler(*this);
    {
        std::lock_guard lock(mutex_);
        // Kept apart from `status_`, which already reads completed or error while handlers run;
        // waiters need the later moment.
        finishedRunning_ = true;
    }
    finished_.notify_all();
}

void CommandBuffer::waitUntilCompleted() const
{
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return status_ == CommandBufferStatus::notEnqueued || finishedRunning_; });
}

CommandBufferStatus CommandBuffer::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<GfxError> CommandBuffer::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

} // namespace tessaroy::platform
