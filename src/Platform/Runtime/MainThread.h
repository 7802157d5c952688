// Deferral to the main (GUI) thread: the work runs in a later turn of the main event loop, never as
// a direct call, even when posted from the main thread. Every function is safe from any thread.
#pragma once

#include "Platform/Runtime/PostedRun.h"

#include <functional>

class QObject;

namespace tessaroy::platform {

class MainThread {
public:
    MainThread() = delete;

    static void post(std::function<void()> work);
    // Dropped if `context` is destroyed before the work runs. `context` must be alive during the call;
    // the work still runs on the main thread, whatever thread `context` lives on.
    static void post(QObject* context, std::function<void()> work);
    // Runs `work` on the main thread and resumes the awaiting coroutine on its own thread, as
    // SerialExecutor::run does; for actors whose state lives elsewhere but must touch main-thread objects.
    template<class F>
    static QCoro::Task<typename PostedRun<std::decay_t<F>>::Result> run(F&& work)
    {
        PostedRun<std::decay_t<F>> posted(
            [](std::function<void()> job) { post(std::move(job)); }, std::forward<F>(work));
        co_return co_await posted;
    }
    static bool isCurrent();
    // On the main thread, once its loop has turned for the last time: runs the work posted to it
    // (posts, deletions, deleteLater() among them) and the coroutine resumes queued for it, those
    // the resumed coroutines queue included, so what the owners' ends woke finishes and is freed.
    // Work still running elsewhere for a coroutine of the main thread (a run() on an executor) is
    // waited for, up to 10 s, and its resume run too.
    static void runPostedWork();
};

} // namespace tessaroy::platform
