/*
 * Drives AppFunnelTelemetry against a loopback receiver and checks what arrives there, and what is
 * held back. A session token has to be set before an event goes out; each call is then awaited to
 * its end, so the receiver's count is settled when a test reads it. The last test takes the route
 * through AppFunnelEventSink, which turns event names given as strings into the same requests.
 */
#include "App/AppFunnelTelemetry.h"
#include "App/AppFunnelEventSink.h"

#include "FunnelReceiver.h"
#include "Support/EventLoop.h"

#include <QSysInfo>

#include <gtest/gtest.h>

using tessaroy::app::AppFunnelEventName;
using tessaroy::app::AppFunnelTelemetry;
using tessaroy::test::FunnelReceiver;

namespace {

// Runs one tracking call to completion, so that calls in a test follow each other strictly. The
// assertion at the end leaves only this helper; a test goes on after it and notices a stalled call
// through its own checks.
void track(AppFunnelTelemetry& telemetry, AppFunnelEventName event, QMap<QString, QString> metadata = {})
{
    bool done = false;
    // The lambda has no captures: the closure is a temporary that is gone after this statement,
    // while the coroutine may resume later. Parameters live in the coroutine's own frame, and the
    // references point to objects of the callers.
    [](AppFunnelTelemetry& telemetry, AppFunnelEventName event, QMap<QString, QString> metadata,
        bool& done) -> QCoro::Task<void> {
        co_await telemetry.track(event, std::move(metadata));
        done = true;
    }(telemetry, event, std::move(metadata), done);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return done; }));
}

} // namespace

TEST(AppFunnelTelemetry, SendsAOnceOnlyEventOncePerTokenAndAgainAfterAFailure)
{
    FunnelReceiver receiver;
    AppFunnelTelemetry telemetry(std::make_shared<tessaroy::platform::HttpClient>(),
        receiver.server.url(QStringLiteral("/api/funnel/app-event")));

    track(telemetry, AppFunnelEventName::firstInputAdded);
    // An empty token counts as none. Neither of these two attempts may mark the event as sent, or
    // the first one with token-1 below would be swallowed.
    telemetry.updateSessionToken(QString());
    track(telemetry, AppFunnelEventName::firstInputAdded);
    EXPECT_EQ(receiver.count(), 0u);

    telemetry.updateSessionToken(QStringLiteral("token-1"));
    track(telemetry, AppFunnelEventName::firstInputAdded,
        {{QStringLiteral("source_type"), QStringLiteral("camera")}});
    // Same event and same token, so this call completes without a request, although its metadata
    // differs.
    track(telemetry, AppFunnelEventName::firstInputAdded);
    ASSERT_EQ(receiver.count(), 1u);
    EXPECT_EQ(receiver.authorizations[0], "Bearer token-1");
    const nlohmann::json& body = receiver.bodies[0];
    EXPECT_EQ(body["eventName"], "first_input_added");
    EXPECT_EQ(body["path"], "/app");
    EXPECT_EQ(body["metadata"]["source_type"], "camera");
    EXPECT_TRUE(body["metadata"]["app_version"].is_string());
    EXPECT_EQ(body["metadata"]["macos_version"], QSysInfo::prettyProductName().toStdString());

    // A 500 leaves overlayAdded unsent, so the next call tries again; after the 204 the third call
    // is dropped. With the first event that makes 1 + 2 = 3 requests.
    receiver.status = 500;
    track(telemetry, AppFunnelEventName::overlayAdded);
    receiver.status = 204;
    track(telemetry, AppFunnelEventName::overlayAdded);
    track(telemetry, AppFunnelEventName::overlayAdded);
    EXPECT_EQ(receiver.count(), 3u);

    // The same token keeps what was sent; a new one starts afresh.
    telemetry.updateSessionToken(QStringLiteral("token-1"));
    track(telemetry, AppFunnelEventName::firstInputAdded);
    EXPECT_EQ(receiver.count(), 3u);
    // Changing the token forgets what was sent under the old one, so firstInputAdded goes out a
    // second time as request number four, at index 3.
    telemetry.updateSessionToken(QStringLiteral("token-2"));
    track(telemetry, AppFunnelEventName::firstInputAdded);
    EXPECT_EQ(receiver.count(), 4u);
    EXPECT_EQ(receiver.authorizations[3], "Bearer token-2");
}

TEST(AppFunnelTelemetry, CutsCallerValuesTo240CharactersAndLetsThemReplaceBaseValues)
{
    FunnelReceiver receiver;
    AppFunnelTelemetry telemetry(std::make_shared<tessaroy::platform::HttpClient>(),
        receiver.server.url(QStringLiteral("/api/funnel/app-event")));
    telemetry.updateSessionToken(QStringLiteral("token"));
    // A flag is one user-perceived character of four UTF-16 units.
    const QString flags = QString(QStringLiteral("🇫🇷")).repeated(300);
    // 300 x's are cut to 240, while exactly 240 y's pass whole. The caller's app_version wins over
    // the one the telemetry adds itself.
    track(telemetry, AppFunnelEventName::recordingCompleted,
        {{QStringLiteral("long"), QString(300, u'x')}, {QStringLiteral("exact"), QString(240, u'y')},
            {QStringLiteral("flags"), flags}, {QStringLiteral("app_version"), QStringLiteral("9.9")}});
    ASSERT_EQ(receiver.count(), 1u);
    const nlohmann::json& metadata = receiver.bodies[0]["metadata"];
    EXPECT_EQ(metadata["long"], std::string(240, 'x'));
    EXPECT_EQ(metadata["exact"], std::string(240, 'y'));
    // 240 flags are 960 UTF-16 units. A cut counted in units would keep only 60 flags, and one
    // counted in code points 120.
    EXPECT_EQ(QString::fromStdString(metadata["flags"].get<std::string>()), flags.left(240 * 4));
    EXPECT_EQ(metadata["app_version"], "9.9");
}

TEST(AppFunnelTelemetry, SendsTheTokenOnlyOverHttpsOrToLoopback)
{
    // Plain http passes only for the loopback hosts, in IPv4, IPv6 and by name. Other schemes and
    // an empty endpoint are refused.
    const struct {
        const char* endpoint;
        bool safe;
    } cases[] = {{"https://example.test/api/funnel/app-event", true}, {"http://127.0.0.1:9/e", true},
        {"http://[::1]:9/e", true}, {"http://localhost/e", true}, {"http://example.test/e", false},
        {"ftp://example.test/e", false}, {"", false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.endpoint);
        EXPECT_EQ(
            AppFunnelTelemetry::carriesTokenSafely(QUrl(QString::fromUtf8(entry.endpoint))), entry.safe);
    }
}

TEST(AppFunnelTelemetry, TheSwitchersEventsArriveByTheirNames)
{
    FunnelReceiver receiver;
    AppFunnelTelemetry telemetry(std::make_shared<tessaroy::platform::HttpClient>(),
        receiver.server.url(QStringLiteral("/api/funnel/app-event")));
    telemetry.updateSessionToken(QStringLiteral("token-1"));
    tessaroy::app::AppFunnelEventSink sink(telemetry);

    bool done = false;
    [](tessaroy::app::AppFunnelEventSink& sink, bool& done) -> QCoro::Task<void> {
        const QMap<QString, QString> none;
        // A name that matches no event must finish quietly without a request; the count of one
        // below belongs to the second call.
        co_await sink.track(QStringLiteral("no_such_event"), none, true);
        QMap<QString, QString> metadata;
        metadata.insert(QStringLiteral("source_type"), QStringLiteral("media"));
        co_await sink.track(QStringLiteral("first_switch_completed"), metadata, true);
        done = true;
    }(sink, done);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return done; }));
    ASSERT_EQ(receiver.count(), 1u);
    EXPECT_EQ(receiver.bodies[0]["eventName"], "first_switch_completed");
    EXPECT_EQ(receiver.bodies[0]["metadata"]["source_type"], "media");
}
