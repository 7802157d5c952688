// Blocking work (opening device nodes, reading files, decoding pictures) on a thread of the
// program's worker pool, awaited from a thread with an event loop: the awaiting coroutine resumes
// on its own thread, in a later turn of its loop, with the work's result, which the thread
// sanitizer sees ordered after the work. Stateless; any thread with an event loop.
#pragma once

#include "Platform/Runtime/PostedRun.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <type_traits>

namespace tessaroy::platform {

class BlockingWork {
public:
    BlockingWork() = delete;

    // An exception escaping `work` is caught on the pool's thread and rethrown to the awaiter.
    // The work is a plain function: a pool thread runs no event loop a coroutine could resume on.
    template<class F>
    static QCoro::Task<typename PostedRun<std::decay_t<F>>::Result> run(F&& work)
    {
        using Returned = std::invoke_result_t<std::decay_t<F>&>;
        static_assert(std::is_same_v<typename PostedRun<std::decay_t<F>>::Result, Returned>,
            "work on the pool cannot be a coroutine");
        PostedRun<std::decay_t<F>> posted(&post, std::forward<F>(work));
        co_return co_await posted;
    }

private:
    static void post(std::function<void()> job);
};

} // namespace tessaroy::platform
