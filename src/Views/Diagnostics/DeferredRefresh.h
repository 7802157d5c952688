// A view's redraw on a later turn of the main loop, once for any number of requests until then:
// for notices that come before the change they announce, and for presses on controls that the
// redraw replaces. Member of its view; main thread only.
#pragma once

#include <QObject>

#include <functional>

namespace tessaroy::views {

class DeferredRefresh {
public:
    DeferredRefresh(QObject* owner, std::function<void()> refresh)
        : m_owner(owner)
        , m_refresh(std::move(refresh))
    {
    }

    void request()
    {
        if (std::exchange(m_pending, true))
            return;
        QMetaObject::invokeMethod(
            m_owner,
            [this] {
                m_pending = false;
                m_refresh();
            },
            Qt::QueuedConnection);
    }

private:
    QObject* m_owner;
    std::function<void()> m_refresh;
    bool m_pending = false;
};

} // namespace tessaroy::views
