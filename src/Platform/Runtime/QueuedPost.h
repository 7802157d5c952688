// Queues work for a later turn of the event loop of the thread `receiver` lives on: the one way
// Platform/Runtime posts. Qt's event queue is invisible to the thread sanitizer, so under it each
// post also tells the sanitizer that what the poster did happens before the work runs. Any thread.
#pragma once

#include <QObject>

#include <functional>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

#include <memory>

// The sanitizer runtime's own annotations; its public header does not declare them.
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace tessaroy::platform {

inline void postQueued(QObject* receiver, std::function<void()> work)
{
#if defined(__SANITIZE_THREAD__)
    // One address per post, so a post orders only its own work.
    auto order = std::make_shared<char>();
    auto run = [order, work = std::move(work)] {
        __tsan_acquire(order.get());
        work();
    };
    __tsan_release(order.get());
    // Qt moves the closure into an event of its own inside the call, after the release; the queue
    // orders those writes too, so they are kept out of the sanitizer's view.
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    QMetaObject::invokeMethod(receiver, std::move(run), Qt::QueuedConnection);
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#else
    QMetaObject::invokeMethod(receiver, std::move(work), Qt::QueuedConnection);
#endif
}

} // namespace tessaroy::platform
