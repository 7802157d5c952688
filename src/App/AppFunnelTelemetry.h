// Reports product-funnel milestones of the signed-in user to the maker's funnel endpoint: one
// POST of {"eventName", "path", "metadata"} per event, authorised by the session token that the
// shell and the account session push in. Fire and forget: nothing is queued or retried; a
// once-only event is sent at most once per token value, and a failed send makes it sendable
// again. The bearer token travels only over https (or to a loopback address, for tests and the
// local service); to any other endpoint nothing is sent.
//
// One per process (shared()), created on first use; tests make their own. Main thread only:
// calls interleave only at their waits, as on an actor.
#pragma once

#include "App/AppFunnelEventName.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Runtime/Task.h"

#include <QMap>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <set>

namespace tessaroy::app {

class AppFunnelTelemetry {
public:
    static constexpr int maxMetadataValueLength = 240;
    static constexpr int requestTimeoutMs = 60'000;

    static AppFunnelTelemetry& shared();

    AppFunnelTelemetry(std::shared_ptr<platform::HttpClient> http, QUrl endpointURL);
    ~AppFunnelTelemetry();
    AppFunnelTelemetry(const AppFunnelTelemetry&) = delete;
    AppFunnelTelemetry& operator=(const AppFunnelTelemetry&) = delete;

    void updateSessionToken(std::optional<QString> token);
    const std::optional<QString>& sessionToken() const { return m_sessionToken; }

    QCoro::Task<void> track(AppFunnelEventName event, QMap<QString, QString> metadata = {}, bool once = true);

    // Whether `endpoint` may receive the bearer token.
    static bool carriesTokenSafely(const QUrl& endpoint);

private:
    void markEventRetryable(AppFunnelEventName event, bool once);

    std::shared_ptr<bool> m_lifetime = std::make_shared<bool>(true);
    std::shared_ptr<platform::HttpClient> m_http;
    QUrl m_endpointURL;
    std::optional<QString> m_sessionToken;
    std::set<AppFunnelEventName> m_sentOneShotEvents;
};

} // namespace tessaroy::app
