// Broadcasts named notifications to observers, synchronously, on the main thread. An observer
// registered with an object hears only posts about that object; one registered without hears
// every post of its name. Observers register and unregister on the main thread. `post` may be
// called from any thread: off the main thread it is forwarded to a later turn of the main event
// loop, so observers always run on the main thread. `shared()` lives for the whole process; a
// centre made for a test must outlive the threads that post to it.
// In-process only: neither D-Bus nor desktop notifications.
#pragma once

#include "Platform/Observe/Notification.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Observe/Subscription.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>

namespace tessaroy::platform {

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;
    ~NotificationCenter();

    static NotificationCenter& shared();

    [[nodiscard]] Subscription addObserver(
        const QString& name, Observer observer, const void* object = nullptr);
    void post(const QString& name, const void* object = nullptr, QVariantMap userInfo = {});

private:
    void deliver(const Notification& notification);

    // Lives on the main thread; queued posts are addressed to it and die with it.
    std::unique_ptr<QObject> m_mainThreadContext;
    std::map<QString, std::unique_ptr<Signal<Notification>>> m_observers;
};

} // namespace tessaroy::platform
