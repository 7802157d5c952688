// A running coroutine of the production manager (a camera loop, the program audio, the device-change
// follower) together with the cancellation that stops it, so that its owner can cancel it and then
// wait until it has ended. Main thread only; owned by the production manager.
#pragma once

#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"

#include <optional>

namespace tessaroy::production {

class LoopTask {
public:
    // The coroutine must already be running with a token of `cancellation`.
    LoopTask(platform::CancellationSource cancellation, QCoro::Task<void> running);
    LoopTask(LoopTask&&) = default;
    LoopTask& operator=(LoopTask&&) = default;
    // Cancels; the coroutine ends by itself at its next wake-up.
    ~LoopTask();

    void cancel() { cancellation_.cancel(); }
    // Completes once the coroutine has ended; the handle is spent afterwards.
    QCoro::Task<void> finished();

private:
    platform::CancellationSource cancellation_;
    std::optional<QCoro::Task<void>> running_;
};

} // namespace tessaroy::production
