// Move-only handle to one connection (a signal slot, a notification observer). Dropping or
// cancelling it disconnects; it is safe to outlive what it is connected to. Owned by the
// observer; touched on the thread of the signal it came from.
#pragma once

#include <functional>

namespace tessaroy::platform {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disconnect);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Disconnects now; later calls do nothing.
    void cancel();
    bool isActive() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

} // namespace tessaroy::platform
