// The two ways Platform/Runtime posts work: to a later turn of the event loop of the thread
// `receiver` lives on, and to a thread of the program's worker pool. Qt's queues are invisible to
// the thread sanitizer, so under it each post also tells the sanitizer that what the poster did
// happens before the work runs. Any thread.
#pragma once

#include "Platform/Runtime/WorkerPool.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

#include <memory>

// The sanitizer runtime's own annotations; its public header does not declare them.
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace tessaroy::platform {

// Hands `work` to `enqueue`, which passes it to a queue of Qt's.
template<class Enqueue>
void postOrdered(Enqueue&& enqueue, std::function<void()> work)
{
#if defined(__SANITIZE_THREAD__)
    // One address per post, so a post orders only its own work.
    auto order = std::make_shared<char>();
    auto run = [order, work = std::move(work)] {
        __tsan_acquire(order.get());
        work();
    };
    __tsan_release(order.get());
    // Qt moves the closure into a queued item of its own inside the call, after the release; the
    // queue orders those writes too, so they are kept out of the sanitizer's view.
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    enqueue(std::move(run));
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#else
    enqueue(std::move(work));
#endif
}

inline void postQueued(QObject* receiver, std::function<void()> work)
{
    postOrdered(
        [receiver](std::function<void()> run) {
            // Qt holds the queued closure until the post returns, so on a busy machine the poster
            // can drop it last, after the receiver ran it. The work is taken out as it runs, and
            // what it holds is released on the receiver's thread: the last reference to an
            // executor, say, which may not go on its own thread.
            auto taking = [run = std::move(run)]() mutable { std::exchange(run, nullptr)(); };
            QMetaObject::invokeMethod(receiver, std::move(taking), Qt::QueuedConnection);
        },
        std::move(work));
}

inline void postToThreadPool(std::function<void()> work)
{
    postOrdered([](std::function<void()> run) { workerPool().start(std::move(run)); }, std::move(work));
}

} // namespace tessaroy::platform
