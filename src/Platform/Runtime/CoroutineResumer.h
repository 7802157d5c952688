// Brings a suspended coroutine back to the thread that suspended it, in a later turn of that
// thread's Qt event loop, so a coroutine never continues on the thread that completed its work.
// Made on the awaiting thread (which must run an event loop and outlive its suspended coroutines);
// resume() may then be called from any thread, once.
#pragma once

#include <coroutine>

namespace tessaroy::platform {

class CoroutineResumer {
public:
    // Captures the calling thread.
    CoroutineResumer();

    void resume(std::coroutine_handle<> handle) const;

    // Whether resumes queued for the calling thread have yet to run: a thread that stops its loop
    // before they ran would leave their coroutines suspended for good.
    static bool hasQueuedResumes();

    struct ThreadContext;

private:
    ThreadContext* threadContext_;
};

} // namespace tessaroy::platform
