// An asynchronous stream of values between threads, held by std::shared_ptr by its producer and
// consumer. Senders may be on any thread; a receiver is a coroutine on any thread with a running Qt
// event loop, and a suspended receive resumes on that thread's loop, never inside send().
// fifo keeps every value in order without limit; newestOnly keeps only the newest unread value and
// counts the ones it replaced. After finish() the values already sent are still received, then
// every receive yields std::nullopt. Destroying the channel finishes it.
#pragma once

#include "Platform/Runtime/CoroutineResumer.h"
#include "Platform/Runtime/RuntimeCensus.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace tessaroy::platform {

enum class ChannelPolicy { fifo, newestOnly };

template<class T>
class Channel {
public:
    explicit Channel(ChannelPolicy policy = ChannelPolicy::fifo)
        : policy_(policy)
    {
    }
    ~Channel() { finish(); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // False, and the value is discarded, once the channel is finished.
    bool send(T value)
    {
        std::unique_lock lock(mutex_);
        if (finished_)
            return false;
        if (!waiters_.empty()) {
            Waiter* waiter = waiters_.front();
            waiters_.pop_front();
            waiter->value.emplace(std::move(value));
            lock.unlock();
            waiter->resumer.resume(waiter->handle);
            return true;
        }
        if (policy_ == ChannelPolicy::newestOnly && !queue_.empty()) {
            droppedCount_ += queue_.size();
            queue_.clear();
        }
        queue_.push_back(std::move(value));
        return true;
    }

    // Idempotent. Pending receives complete with std::nullopt.
    void finish()
    {
        std::deque<Waiter*> waiters;
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
            waiters.swap(waiters_);
        }
        for (Waiter* waiter : waiters)
            waiter->resumer.resume(waiter->handle);
    }

    // The next value, or std::nullopt once finished and drained. Completes at once when a value is
    // waiting. The channel must stay alive until the call has started waiting.
    QCoro::Task<std::optional<T>> receive() { co_return co_await ReceiveAwaiter(*this); }

    std::optional<T> tryReceive()
    {
        std::lock_guard lock(mutex_);
        return takeLocked();
    }

    std::size_t size() const
    {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

    // Unread values that newestOnly replaced with newer ones.
    std::uint64_t droppedCount() const
    {
        std::lock_guard lock(mutex_);
        return droppedCount_;
    }

    bool isFinished() const
    {
        std::lock_guard lock(mutex_);
        return finished_;
    }

    ChannelPolicy policy() const { return policy_; }

private:
    // Lives in the suspended receiver's frame, so a receiver outlives the channel safely.
    struct Waiter {
        std::optional<T> value;
        CoroutineResumer resumer;
        std::coroutine_handle<> handle;
    };

    class ReceiveAwaiter {
    public:
        explicit ReceiveAwaiter(Channel& channel)
            : channel_(channel)
        {
        }

        bool await_ready() const noexcept { return false; }

        bool await_suspend(std::coroutine_handle<> handle)
        {
            std::lock_guard lock(channel_.mutex_);
            if (!channel_.queue_.empty() || channel_.finished_) {
                waiter_.value = channel_.takeLocked();
                return false;
            }
            waiter_.handle = handle;
            channel_.waiters_.push_back(&waiter_);
            return true;
        }

        // Reads only the waiter: the channel may be gone by now.
        std::optional<T> await_resume() { return std::move(waiter_.value); }

    private:
        Channel& channel_;
        Waiter waiter_;
        RuntimeCensus::Member census_ {RuntimeCensus::Kind::channelReceive};
    };

    std::optional<T> takeLocked()
    {
        if (queue_.empty())
            return std::nullopt;
        std::optional<T> value(std::move(queue_.front()));
        queue_.pop_front();
        return value;
    }

    const ChannelPolicy policy_;
    mutable std::mutex mutex_;
    std::deque<T> queue_;
    std::deque<Waiter*> waiters_;
    std::uint64_t droppedCount_ = 0;
    bool finished_ = false;
    RuntimeCensus::Member census_ {RuntimeCensus::Kind::channel};
};

} // namespace tessaroy::platform
