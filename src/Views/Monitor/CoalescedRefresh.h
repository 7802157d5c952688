// Turns any number of change announcements in one turn of the event loop into one refresh on the next:
// a view calls `request()` from every announcement it follows and its refresh runs once, later. Member of
// the view it refreshes (which it names as owner, so no refresh runs after the view is gone). Main thread.
#pragma once

#include "Platform/Runtime/MainThread.h"

#include <QObject>

#include <functional>

namespace tessaroy::views {

class CoalescedRefresh {
public:
    CoalescedRefresh(QObject* owner, std::function<void()> refresh)
        : owner_(owner)
        , refresh_(std::move(refresh))
    {
    }

    void request()
    {
        if (queued_)
            return;
        queued_ = true;
        platform::MainThread::post(owner_, [this] {
            queued_ = false;
            refresh_();
        });
    }

private:
    QObject* const owner_;
    const std::function<void()> refresh_;
    bool queued_ = false;
};

} // namespace tessaroy::views
