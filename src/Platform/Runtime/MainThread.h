// Deferral to the main (GUI) thread: the work runs in a later turn of the main event loop, never as
// a direct call, even when posted from the main thread. Every function is safe from any thread.
#pragma once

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
    static bool isCurrent();
};

} // namespace tessaroy::platform
