// Brings a suspended coroutine back to the thread that suspended it, in a later turn of that
// thread's Qt event loop, so a coroutine never continues on the thread that completed its work.
// Made on the awaiting thread (which must run an event loop and outlive its suspended coroutines);
// resume() may then be called from any thread, once.
#pragma once

#include <coroutine>
#include <memory>

namespace tessaroy::platform {

class CoroutineResumer {
public:
    // Captures the calling thread.
    CoroutineResumer();

    void resume(std::coroutine_handle<> handle) const;

    // Whether resumes queued for the calling thread have yet to run: a thread that stops its loop
    // before they ran would leave their coroutines suspended for good.
    static bool hasQueuedResumes();

    // Work another thread runs for a coroutine of the calling thread holds this until it has queued
    // the coroutine's resume (or is dropped unrun), so the thread can wait for resumes still to come.
    // Released on any thread.
    static std::shared_ptr<void> expectResume();
    // Whether work holding an expectResume() of the calling thread is still to queue its resume.
    static bool hasExpectedResumes();

    struct ThreadContext;

private:
    std::shared_ptr<ThreadContext> threadContext_;
};

} // namespace tessaroy::platform
