// The funnel endpoint on a loopback server: it keeps every body and bearer it is sent and answers
// with `status`.
#pragma once

#include "Support/LoopbackHttpServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace tessaroy::test {

// The handler runs on the server's threads while the test runs on its own, so the mutex guards
// both vectors.
struct FunnelReceiver {
    FunnelReceiver()
    {
        server.handle("POST", "/api/funnel/app-event",
            [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(mutex);
                // Parsing comes first: if it throws, neither vector grows, and an index names the
                // same request in both.
                bodies.push_back(nlohmann::json::parse(request.body));
                authorizations.push_back(request.get_header_value("Authorization"));
                // The request is already recorded, so count() includes those answered with an
                // error.
                response.status = status;
            });
    }

    QUrl url() const { return server.url(QStringLiteral("/api/funnel/app-event")); }

    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return bodies.size();
    }

    bool received(const std::string& eventName)
    {
        std::lock_guard lock(mutex);
        for (const nlohmann::json& body : bodies) {
            if (body["eventName"] == eventName)
                return true;
        }
        return false;
    }

    LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<nlohmann::json> bodies;
    std::vector<std::string> authorizations;
    // Atomic because tests change it between requests without taking the mutex.
    std::atomic<int> status {202};
};

} // namespace tessaroy::test
