// Holds many subscriptions for one observer and drops them together (when the bag is cleared
// or destroyed). Owned by the observer; same thread as its subscriptions.
#pragma once

#include "Platform/Observe/Subscription.h"

#include <vector>

namespace tessaroy::platform {

class SubscriptionBag {
public:
    void add(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }
    SubscriptionBag& operator+=(Subscription subscription)
    {
        add(std::move(subscription));
        return *this;
    }
    void clear();
    std::size_t size() const { return m_subscriptions.size(); }
    bool empty() const { return m_subscriptions.empty(); }

private:
    std::vector<Subscription> m_subscriptions;
};

} // namespace tessaroy::platform
