/*
 * Destruction requests the stop without waiting for it, while finished() moves the task out to
 * await it, so a second call returns at once.
 */
#include "Production/LoopTask.h"

namespace tessaroy::production {

LoopTask::LoopTask(platform::CancellationSource cancellation, QCoro::Task<void> running)
    : cancellation_(std::move(cancellation))
    , running_(std::move(running))
{
}

LoopTask::~LoopTask()
{
    cancellation_.cancel();
}

QCoro::Task<void> LoopTask::finished()
{
    if (!running_)
        co_return;
    // Held in this coroutine's own frame, so the wait does not need the LoopTask.
    QCoro::Task<void> running = std::move(*running_);
    running_.reset();
    co_await running;
}

} // namespace tessaroy::production
