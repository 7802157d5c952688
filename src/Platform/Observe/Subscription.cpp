#include "Platform/Observe/Subscription.h"

#include <utility>

namespace tessaroy::platform {

Subscription::Subscription(std::function<void()> disconnect)
    : m_disconnect(std::move(disconnect))
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_disconnect(std::exchange(other.m_disconnect, {}))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_disconnect = std::exchange(other.m_disconnect, {});
    }
    return *this;
}

Subscription::~Subscription()
{
    cancel();
}

void Subscription::cancel()
{
    // Cleared before the call, so a disconnect that reenters (a slot dropping its own handle)
    // runs once.
    if (auto disconnect = std::exchange(m_disconnect, {}))
        disconnect();
}

} // namespace tessaroy::platform
