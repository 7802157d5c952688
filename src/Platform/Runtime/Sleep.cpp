/*
 * Suspends the calling coroutine with both a timer and a cancellation callback armed. The two
 * share one Wake: the first to fire notes whether the time elapsed and has the coroutine resumed,
 * and a later one finds that done and returns.
 */
#include "Platform/Runtime/Sleep.h"

#include "Platform/Runtime/CoroutineResumer.h"

#include <atomic>
#include <memory>

namespace tessaroy::platform {

namespace {

// Shared by the timer and the cancellation; whichever comes first resumes the sleeper.
struct Wake {
    CoroutineResumer resumer;
    std::coroutine_handle<> handle;
    std::atomic<bool> done = false;
    bool elapsed = false;

    void finish(bool hasElapsed)
    {
        // Even if timer and cancellation fire at once on two threads, the exchange lets one
        // through, so the handle is resumed once.
        if (done.exchange(true))
            return;
        elapsed = hasElapsed;
        resumer.resume(handle);
    }
};

class SleepAwaiter {
public:
    SleepAwaiter(Scheduler& scheduler, std::chrono::nanoseconds duration, const CancellationToken& token)
        : scheduler_(scheduler)
        , duration_(duration)
        , token_(token)
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        // Both callbacks hold it as well, so one that runs after the awaiter is gone still finds a
        // live Wake.
        wake_ = std::make_shared<Wake>();
        wake_->handle = handle;
        timer_ = scheduler_.scheduleOnce(duration_, [wake = wake_] { wake->finish(true); });
        cancellation_ = token_.onCancel([wake = wake_] { wake->finish(false); });
    }

    bool await_resume()
    {
        timer_.cancel();
        cancellation_ = {};
        return wake_->elapsed;
    }

private:
    Scheduler& scheduler_;
    std::chrono::nanoseconds duration_;
    // Refers to the by-value parameter of sleepFor(), which that coroutine's frame keeps alive
    // across the suspension.
    const CancellationToken& token_;
    std::shared_ptr<Wake> wake_;
    TimerHandle timer_;
    CancellationRegistration cancellation_;
};

} // namespace

QCoro::Task<bool> sleepFor(Scheduler& scheduler, std::chrono::nanoseconds duration, CancellationToken token)
{
    if (token.isCancelled())
        co_return false;
    co_return co_await SleepAwaiter(scheduler, duration, token);
}

} // namespace tessaroy::platform
