// The awaitable behind SerialExecutor::run and MainThread::run: posts the work to another thread's
// queue and resumes the awaiting coroutine on its own thread's event loop with the work's result.
// Work that returns a QCoro::Task is started on the target thread and awaited there, so an actor's
// operation can itself await (hop to the main thread, read a channel) without leaving its executor.
// An exception escaping the work is caught on the target thread and rethrown to the awaiter on its
// own thread. Lives in the awaiting coroutine's frame.
#pragma once

#include "Platform/Runtime/CoroutineResumer.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tessaroy::platform {

template<class F>
class PostedRun {
    template<class T>
    struct Unwrapped {
        using type = T;
        static constexpr bool isTask = false;
    };
    template<class T>
    struct Unwrapped<QCoro::Task<T>> {
        using type = T;
        static constexpr bool isTask = true;
    };
    using Returned = std::invoke_result_t<F&>;

public:
    using Result = typename Unwrapped<Returned>::type;
    using Poster = std::function<void(std::function<void()>)>;

    PostedRun(Poster post, F work)
        : post_(std::move(post))
        , work_(std::move(work))
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // The expectation goes with the job: it ends once the resume is queued, or with the job
        // when the target drops it unrun.
        post_([this, awaiting, resumer = CoroutineResumer(), expected = CoroutineResumer::expectResume()] {
            if constexpr (Unwrapped<Returned>::isTask)
                driveTask(this, awaiting, resumer, expected);
            else
                runNow(awaiting, resumer);
        });
    }

    Result await_resume()
    {
        if (error_)
            std::rethrow_exception(error_);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*result_);
    }

private:
    void runNow(std::coroutine_handle<> awaiting, const CoroutineResumer& resumer)
    {
        try {
            if constexpr (std::is_void_v<Result>) {
                work_();
                result_.emplace();
            } else {
                result_.emplace(work_());
            }
        } catch (...) {
            error_ = std::current_exception();
        }
        resumer.resume(awaiting);
    }

    static QCoro::Task<> driveTask(PostedRun* self, std::coroutine_handle<> awaiting,
        CoroutineResumer resumer, std::shared_ptr<void> expected)
    {
        try {
            if constexpr (std::is_void_v<Result>) {
                co_await self->work_();
                self->result_.emplace();
            } else {
                self->result_.emplace(co_await self->work_());
            }
        } catch (...) {
            self->error_ = std::current_exception();
        }
        resumer.resume(awaiting);
        expected.reset();
    }

    struct Done { };
    Poster post_;
    F work_;
    std::optional<std::conditional_t<std::is_void_v<Result>, Done, Result>> result_;
    std::exception_ptr error_;
};

} // namespace tessaroy::platform
