// A list of work recorded on one thread and run later, in order, on its queue's thread after `commit()`
// (kernels inside spread their rows over the worker pool). After the run the status is `completed`, or
// `error` with the first failure (the items after it are skipped), and the completion handlers run on the
// queue's thread in the order they were added. Recording and commit belong to the thread that made the
// buffer; `status`, `error` and `waitUntilCompleted` may be called from any thread (but not from one of the
// buffer's own handlers).
// CPU work list shaped like a GPU command buffer.
#pragma once

#include "Platform/Gfx/ComputePipeline.h"
#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/KernelArguments.h"

#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::platform {

class CommandQueueLane;

enum class CommandBufferStatus {
    notEnqueued,
    committed,
    scheduled,
    completed,
    error,
};

class CommandBuffer : public std::enable_shared_from_this<CommandBuffer> {
public:
    using WorkItem = std::function<std::expected<void, GfxError>()>;
    using CompletedHandler = std::function<void(const CommandBuffer&)>;

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    // Recording; ignored once committed.
    void encode(const ComputePipeline& pipeline, KernelArguments arguments);
    void encode(WorkItem item);
    // Added after completion, the handler runs at once on the calling thread.
    void addCompletedHandler(CompletedHandler handler);

    // Hands the buffer to its queue; a second commit is refused.
    std::expected<void, GfxError> commit();
    // Returns once the work and the completion handlers have run; at once for a buffer never committed.
    void waitUntilCompleted() const;

    CommandBufferStatus status() const;
    std::optional<GfxError> error() const;

private:
    friend class CommandQueue;
    friend class CommandQueueLane;
    explicit CommandBuffer(std::weak_ptr<CommandQueueLane> lane)
        : lane_(std::move(lane))
    {
    }
    // Runs the items and the handlers; called by the queue's thread.
    void execute();

    std::weak_ptr<CommandQueueLane> lane_;
    std::string label_;
    std::vector<WorkItem> items_;
    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    std::vector<CompletedHandler> handlers_;
    CommandBufferStatus status_ = CommandBufferStatus::notEnqueued;
    std::optional<GfxError> error_;
    bool finishedRunning_ = false; // handlers included
};

using SharedCommandBuffer = std::shared_ptr<CommandBuffer>;

} // namespace tessaroy::platform
