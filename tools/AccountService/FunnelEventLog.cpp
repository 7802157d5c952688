#include "FunnelEventLog.h"

namespace tessaroy::accountservice {

void FunnelEventLog::append(nlohmann::json event)
{
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
    if (m_events.size() > capacity) {
        m_events.pop_front();
    }
}

nlohmann::json FunnelEventLog::recent() const
{
    std::lock_guard lock(m_mutex);
    return nlohmann::json(m_events);
}

} // namespace tessaroy::accountservice
