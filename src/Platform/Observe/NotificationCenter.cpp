/*
 * Keeps one signal per notification name and routes each post to the signal of its name. The
 * signal is created at the first registration. A post made on the context's thread reaches its
 * observers before it returns; one from another thread is queued with its own notification and
 * delivered later.
 */
#include "Platform/Observe/NotificationCenter.h"

#include "Platform/Runtime/QueuedPost.h"

#include <QCoreApplication>
#include <QThread>

namespace tessaroy::platform {

NotificationCenter::NotificationCenter()
    : m_mainThreadContext(std::make_unique<QObject>())
{
    // The centre may be first touched from a worker; its deliveries still belong to the main thread.
    if (auto* app = QCoreApplication::instance())
        m_mainThreadContext->moveToThread(app->thread());
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

Subscription NotificationCenter::addObserver(const QString& name, Observer observer, const void* object)
{
    auto& signal = m_observers[name];
    if (!signal)
        signal = std::make_unique<Signal<Notification>>();
    if (!object)
        return signal->connect(std::move(observer));
    // The signal is chosen by name alone, so the object test wraps the observer; a post with a
    // null object never passes it.
    return signal->connect([object, observer = std::move(observer)](const Notification& notification) {
        if (notification.object == object)
            observer(notification);
    });
}

void NotificationCenter::post(const QString& name, const void* object, QVariantMap userInfo)
{
    Notification notification {name, object, std::move(userInfo)};
    if (QThread::currentThread() != m_mainThreadContext->thread()) {
        postQueued(m_mainThreadContext.get(),
            [this, notification = std::move(notification)] { deliver(notification); });
        return;
    }
    deliver(notification);
}

void NotificationCenter::deliver(const Notification& notification)
{
    // Looked up with find, since operator[] would add an empty entry for a name nobody has
    // observed.
    const auto found = m_observers.find(notification.name);
    if (found != m_observers.end())
        found->second->emit(notification);
}

} // namespace tessaroy::platform
