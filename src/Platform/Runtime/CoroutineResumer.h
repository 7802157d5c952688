// Brings a suspended coroutine back to the thread that suspended it, in a later turn of that
// thread's Qt event loop, so a coroutine never continues on the thread that completed its work.
// Made on the awaiting thread (which must run an event loop and outlive its suspended coroutines);
// resume() may then be called from any thread, once.
#pragma once

#include <coroutine>

class QObject;

namespace tessaroy::platform {

class CoroutineResumer {
public:
    // Captures the calling thread.
    CoroutineResumer();

    void resume(std::coroutine_handle<> handle) const;

private:
    QObject* threadContext_;
};

} // namespace tessaroy::platform
