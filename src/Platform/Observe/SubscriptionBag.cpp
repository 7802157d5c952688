#include "Platform/Observe/SubscriptionBag.h"

namespace tessaroy::platform {

void SubscriptionBag::clear()
{
    // Moved out first: a slot run by a cancellation may add to or clear this bag again.
    auto dropped = std::move(m_subscriptions);
    m_subscriptions.clear();
    dropped.clear();
}

} // namespace tessaroy::platform
