// Deletes an object on the main thread: at once when the last reference goes there (or when no
// application runs), otherwise in a later turn of the main event loop. For main-thread objects whose last
// reference a render thread may drop (an effect held only by an old chain snapshot, a chain a frame
// stream let go of): their signals and subscriptions must only ever be touched on the main thread.
#pragma once

#include "Platform/Runtime/QueuedPost.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <utility>

namespace tessaroy::effects {

struct MainThreadDeleter {
    template<class T>
    void operator()(T* object) const
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() == application->thread()) {
            delete object;
            return;
        }
        platform::postQueued(application, [object] { delete object; });
    }
};

template<class T, class... Arguments>
std::shared_ptr<T> makeMainThreadShared(Arguments&&... arguments)
{
    return std::shared_ptr<T>(new T(std::forward<Arguments>(arguments)...), MainThreadDeleter {});
}

} // namespace tessaroy::effects
