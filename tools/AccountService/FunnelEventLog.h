// The latest funnel events received in this run, newest last, for tests to read back. Owned by main and
// shared by the request threads; a mutex guards the list.
#pragma once

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>

namespace tessaroy::accountservice {

class FunnelEventLog {
public:
    void append(nlohmann::json event);
    nlohmann::json recent() const;

private:
    static constexpr size_t capacity = 100;

    mutable std::mutex m_mutex;
    std::deque<nlohmann::json> m_events;
};

} // namespace tessaroy::accountservice
