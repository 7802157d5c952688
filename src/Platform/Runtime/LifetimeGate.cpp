/*
 * Counts the work inside under one mutex; close() sleeps until that count is zero.
 */
#include "Platform/Runtime/LifetimeGate.h"

namespace tessaroy::platform {

bool LifetimeGate::enter()
{
    std::lock_guard lock(mutex_);
    if (closed_)
        return false;
    ++inside_;
    return true;
}

void LifetimeGate::leave()
{
    {
        std::lock_guard lock(mutex_);
        --inside_;
    }
    left_.notify_all();
}

void LifetimeGate::close()
{
    std::unique_lock lock(mutex_);
    // Set before the wait, which releases the mutex: later entries are refused, so the count only
    // falls.
    closed_ = true;
    left_.wait(lock, [this] { return inside_ == 0; });
}

bool LifetimeGate::isClosed() const
{
    std::lock_guard lock(mutex_);
    return closed_;
}

} // namespace tessaroy::platform
