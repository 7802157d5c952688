/*
 * Posts funnel events as JSON to one endpoint, with the session token as authorisation. Without a
 * token, or with an endpoint that is neither https nor loopback, nothing is sent. One-shot events
 * are remembered in a set that a token change empties. Nothing is queued: an event that cannot go
 * out is dropped.
 */
#include "App/AppFunnelTelemetry.h"

#include "BuildSettings.h"
#include "Platform/Log/Logger.h"

#include <QHostAddress>
#include <QSysInfo>
#include <QTextBoundaryFinder>

#include <nlohmann/json.hpp>

namespace tessaroy::app {

namespace {

// The first `count` user-perceived characters of `text`.
QString firstCharacters(const QString& text, int count)
{
    // Counts grapheme boundaries, so a surrogate pair or a letter with its combining mark is not
    // cut apart. With a count of 2, "abc" stops at position 2 and gives "ab", while "a" runs out
    // of boundaries first and comes back whole.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && boundaries.toNextBoundary() != -1)
        ++seen;
    return seen < count ? text : text.left(boundaries.position());
}

nlohmann::json eventBody(AppFunnelEventName event, const QMap<QString, QString>& metadata)
{
    nlohmann::json fields
        = {{"app_version", build::kVersion}, {"macos_version", QSysInfo::prettyProductName().toStdString()}};
    // Written after the two fixed fields, so a metadata key with the same name replaces the fixed
    // value.
    for (auto pair = metadata.cbegin(); pair != metadata.cend(); ++pair) {
        fields[pair.key().toStdString()]
            = firstCharacters(pair.value(), AppFunnelTelemetry::maxMetadataValueLength).toStdString();
    }
    return {{"eventName", rawValue(event).toStdString()}, {"path", "/app"}, {"metadata", fields}};
}

} // namespace

AppFunnelTelemetry& AppFunnelTelemetry::shared()
{
    // Never destroyed: events may be tracked until the process ends.
    static AppFunnelTelemetry* telemetry = new AppFunnelTelemetry(
        std::make_shared<platform::HttpClient>(), QUrl(QString::fromUtf8(build::kFunnelEndpoint)));
    return *telemetry;
}

AppFunnelTelemetry::AppFunnelTelemetry(std::shared_ptr<platform::HttpClient> http, QUrl endpointURL)
    : m_http(std::move(http))
    , m_endpointURL(std::move(endpointURL))
{
    if (!carriesTokenSafely(m_endpointURL)) {
        platform::Logger("app.tessaroy", "Telemetry")
            .error("Funnel events are off: the endpoint {} is neither https nor loopback",
                platform::logPublic(m_endpointURL));
    }
}

AppFunnelTelemetry::~AppFunnelTelemetry()
{
    // Expires the weak pointer that track() holds, so a request still under way ends without
    // touching this object.
    m_lifetime.reset();
}

bool AppFunnelTelemetry::carriesTokenSafely(const QUrl& endpoint)
{
    if (!endpoint.isValid() || endpoint.host().isEmpty())
        return false;
    if (endpoint.scheme() == u"https")
        return true;
    return endpoint.scheme() == u"http"
        && (endpoint.host() == u"localhost" || QHostAddress(endpoint.host()).isLoopback());
}

void AppFunnelTelemetry::updateSessionToken(std::optional<QString> token)
{
    // One-shot means once per token: setting the same token again keeps the record.
    if (token != m_sessionToken)
        m_sentOneShotEvents.clear();
    m_sessionToken = std::move(token);
}

QCoro::Task<void> AppFunnelTelemetry::track(
    AppFunnelEventName event, QMap<QString, QString> metadata, bool once)
{
    if (!m_sessionToken || m_sessionToken->isEmpty() || !carriesTokenSafely(m_endpointURL))
        co_return;
    if (once) {
        if (m_sentOneShotEvents.contains(event))
            co_return;
        // Entered before the await, so a second call while the first is under way finds it and
        // stops.
        m_sentOneShotEvents.insert(event);
    }

    platform::HttpRequest request;
    request.method = "POST";
    request.url = m_endpointURL;
    request.timeoutMs = requestTimeoutMs;
    request.setJsonBody(eventBody(event, metadata));
    request.headers.append("Authorization", "Bearer " + m_sessionToken->toUtf8());

    // This copy keeps the client alive if the telemetry object goes during the request.
    const std::shared_ptr<platform::HttpClient> http = m_http;
    const std::weak_ptr<bool> alive = m_lifetime;
    const auto response = co_await http->send(std::move(request));
    if (alive.expired())
        co_return;
    if (!response || !response->isSuccess())
        markEventRetryable(event, once);
}

void AppFunnelTelemetry::markEventRetryable(AppFunnelEventName event, bool once)
{
    // Sends nothing itself; it only lets a later track() of the event through.
    if (once)
        m_sentOneShotEvents.erase(event);
}

} // namespace tessaroy::app
