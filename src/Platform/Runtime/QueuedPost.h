// Queues work for a later turn of the event loop of the thread `receiver` lives on: the one way
// Platform/Runtime posts. Qt's event queue is invisible to the thread sanitizer, so under it each
// post also tells the sanitizer that what the poster did happens before the work runs. Any thread.
#pragma once

#include <QObject>

#include <functional>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

#include <memory>
#endif

namespace tessaroy::platform {

inline void postQueued(QObject* receiver, std::function<void()> work)
{
#if defined(__SANITIZE_THREAD__)
    // One address per post, so a post orders only its own work.
    auto order = std::make_shared<char>();
    __tsan_release(order.get());
    QMetaObject::invokeMethod(
        receiver,
        [order = std::move(order), work = std::move(work)] {
            __tsan_acquire(order.get());
            work();
        },
        Qt::QueuedConnection);
#else
    QMetaObject::invokeMethod(receiver, std::move(work), Qt::QueuedConnection);
#endif
}

} // namespace tessaroy::platform
