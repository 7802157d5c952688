/*
 * Drives HttpClient against a loopback server and checks which outcomes arrive as responses and
 * which as typed errors. Handlers are registered first, then a request is sent and the test runs
 * the event loop until the reply or error is there. Handlers run on a thread of the server, so
 * what they record passes through a mutex, and tests about timing hold them at a gate. The last
 * two tests use addresses of their own, because they need a connection that is refused or a URL
 * that is rejected before any connection.
 */
#include "Platform/Net/HttpClient.h"
#include "Support/EventLoop.h"
#include "Support/LoopbackHttpServer.h"

#include <QTcpServer>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

using namespace tessaroy::platform;
using tessaroy::test::LoopbackHttpServer;
using Kind = NetError::Kind;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    std::expected<HttpResponse, NetError> send(HttpRequest request)
    {
        // Blocks the test but keeps an event loop running, which the client needs to make progress
        // on this same thread.
        return QCoro::waitFor(client.send(std::move(request)));
    }

    HttpRequest request(const QByteArray& method, const QString& pathAndQuery) const
    {
        HttpRequest r;
        r.method = method;
        r.url = server.url(pathAndQuery);
        return r;
    }

    // Members are destroyed in reverse order, so the client goes first and the server is still
    // there while the client shuts down.
    LoopbackHttpServer server;
    HttpClient client;
};

// Holds a server handler until the test lets it go (or a generous fallback passes, so a
// failing test still ends). Copies share one gate: a handler keeps its own copy, because it
// may still be waking up when the test that opened the gate has ended.
class Gate {
public:
    void open() const
    {
        // Only the first call fulfils the promise. A second set_value would throw
        // std::future_error, and a handler or test may open a gate that is already open.
        if (!m_state->open.exchange(true))
            m_state->promise.set_value();
    }
    bool isOpen() const { return m_state->open; }
    // Returns after ten seconds even if the gate is still shut, and does not tell which of the two
    // happened.
    void wait() const { m_state->future.wait_for(std::chrono::seconds(10)); }

private:
    struct State {
        std::promise<void> promise;
        // Must stay below the promise, since members are initialised in declaration order. It is a
        // shared_future so that several copies of the gate can wait on it.
        std::shared_future<void> future = promise.get_future().share();
        std::atomic<bool> open = false;
    };
    // The state sits behind a pointer, so open() can be const. Lambdas that capture a gate by
    // value hold it as const and could not call it otherwise.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// What the server saw, copied out of its thread.
struct Seen {
    // Guards the strings below: handlers write them on the server's side and the test reads them
    // on its own thread.
    std::mutex mutex;
    std::string authorization, apiKey, contentType, grantType, body;
};

TEST_F(HttpClientTest, JsonGetAndPostCarryTheirHeadersAndBodies)
{
    Seen seen;
    server.handle("GET", "/auth/v1/user", [&](const httplib::Request& req, httplib::Response& res) {
        const std::lock_guard lock(seen.mutex);
        seen.authorization = req.get_header_value("Authorization");
        seen.apiKey = req.get_header_value("apikey");
        res.set_content(R"({"id":"u-1","email":"me@example.net"})", "application/json");
    });
    server.handle("POST", "/auth/v1/token", [&](const httplib::Request& req, httplib::Response& res) {
        const std::lock_guard lock(seen.mutex);
        seen.contentType = req.get_header_value("Content-Type");
        seen.grantType = req.get_param_value("grant_type");
        seen.body = req.body;
        res.status = 201;
        res.set_content(R"({"access_token":"new"})", "application/json");
    });

    HttpRequest get = request("GET", QStringLiteral("/auth/v1/user"));
    get.headers = {{"Authorization", "Bearer a.b.c"}, {"apikey", "public-key"}};
    const auto user = send(get);
    ASSERT_TRUE(user) << user.error().message.toStdString();
    EXPECT_EQ(user->statusCode, 200);
    EXPECT_EQ(user->headers.value("content-type"), QByteArray("application/json"));
    EXPECT_EQ(user->json().value(), nlohmann::json({{"id", "u-1"}, {"email", "me@example.net"}}));

    HttpRequest post = request("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"));
    post.headers = {{"apikey", "public-key"}};
    // The request sets no Content-Type of its own, so the value checked further down shows that
    // setJsonBody supplies it.
    post.setJsonBody({{"refresh_token", "r-1"}});
    const auto refreshed = send(post);
    ASSERT_TRUE(refreshed) << refreshed.error().message.toStdString();
    EXPECT_TRUE(refreshed->isSuccess());
    EXPECT_EQ(refreshed->json().value()["access_token"], "new");

    // Taken only after both replies are in. Holding it while sending would block the handlers,
    // which need the same lock to answer.
    const std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.authorization, "Bearer a.b.c");
    EXPECT_EQ(seen.apiKey, "public-key");
    EXPECT_EQ(seen.contentType, "application/json");
    EXPECT_EQ(seen.grantType, "refresh_token");
    EXPECT_EQ(seen.body, R"({"refresh_token":"r-1"})");
}

TEST_F(HttpClientTest, EveryStatusIsAResponseWithItsBody)
{
    server.handle("GET", "/status/([0-9]+)", [](const httplib::Request& req, httplib::Response& res) {
        // The route is a regular expression, and the code is read back from the path:
        // "/status/404" without its first 8 characters gives 404.
        res.status = std::stoi(req.path.substr(std::string("/status/").size()));
        // HTTP allows no body with 204 and 304, so none is set and the test expects an empty one.
        if (res.status != 204 && res.status != 304)
            res.set_content("status body", "text/plain");
    });
    for (const int status : {204, 304, 400, 401, 403, 404, 500, 503}) {
        SCOPED_TRACE(status);
        const auto response = send(request("GET", QStringLiteral("/status/%1").arg(status)));
        ASSERT_TRUE(response) << response.error().message.toStdString();
        EXPECT_EQ(response->statusCode, status);
        // Of the codes listed only 204 lies in the 2xx range. The others, 304 included, are still
        // delivered as responses and not as a NetError, so callers have to check isSuccess()
        // themselves.
        EXPECT_EQ(response->isSuccess(), status == 204);
        EXPECT_EQ(response->body, status == 204 || status == 304 ? QByteArray() : QByteArray("status body"));
    }
}

TEST_F(HttpClientTest, RedirectsToTheSameOriginAreFollowed)
{
    // The target is a bare path, so the redirect stays on the same host and port. The client must
    // report the final 200, not the 302.
    server.handle("GET", "/old",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new", 302); });
    server.handle("GET", "/new",
        [](const httplib::Request&, httplib::Response& res) { res.set_content("moved here", "text/plain"); });
    const auto response = send(request("GET", QStringLiteral("/old")));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, 200);
    EXPECT_EQ(response->body, QByteArray("moved here"));
}

TEST_F(HttpClientTest, ABodyThatIsNotJsonIsUndecodable)
{
    server.handle("GET", "/html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>busy</html>", "text/html");
    });
    const auto response = send(request("GET", QStringLiteral("/html")));
    ASSERT_TRUE(response);
    // Fetching succeeded, so the failure shows up only when the body is parsed, as the error of
    // json() and not of send().
    EXPECT_EQ(response->json().error().kind, Kind::UndecodableBody);
}

TEST_F(HttpClientTest, ASilentServerTimesOutAndTheRequestIsAborted)
{
    const Gate answer;
    server.handle("GET", "/slow", [answer](const httplib::Request&, httplib::Response& res) {
        answer.wait();
        res.set_content("late", "text/plain");
    });
    HttpRequest slow = request("GET", QStringLiteral("/slow"));
    // Far below the ten seconds after which the gate lets go by itself, so the client's limit is
    // reached first.
    slow.timeoutMs = 100;
    // The server holds its answer until the client has given up.
    const auto response = send(slow);
    // Opened before the assertions, because a failing ASSERT leaves the test at once and the
    // handler would then sit out its full wait.
    answer.open();
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, Kind::TimedOut);
    EXPECT_EQ(response.error().message, QStringLiteral("The request timed out."));
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsInFlight)
{
    const Gate arrived, answer;
    server.handle("GET", "/slow", [arrived, answer](const httplib::Request&, httplib::Response& res) {
        arrived.open();
        answer.wait();
        res.set_content("late", "text/plain");
    });
    // A client apart from the fixture's, since it has to be destroyed in the middle of the test.
    auto ownClient = std::make_unique<HttpClient>();
    std::optional<std::expected<HttpResponse, NetError>> result;
    // The task is not awaited here. Its continuation stores the outcome, and the optional stays
    // empty until that has run.
    ownClient->send(request("GET", QStringLiteral("/slow"))).then([&](auto r) { result = std::move(r); });
    // Waits until the handler has been entered, so the request has really reached the server when
    // the client goes away.
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return arrived.isOpen(); }));

    ownClient.reset();
    // The gate is still shut, so this result comes from the cancellation and not from the server's
    // answer.
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return result.has_value(); }));
    answer.open();
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().kind, Kind::Cancelled);
}

TEST_F(HttpClientTest, AClosedPortRefusesTheConnection)
{
    // Listening without naming a port makes the system pick a free one. Once the probe is closed,
    // its number belongs to a port where nothing listens.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    HttpRequest refused;
    refused.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    const auto response = send(refused);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind, Kind::CannotConnectToHost);
    EXPECT_EQ(response.error().message, QStringLiteral("Could not connect to the server."));
}

TEST_F(HttpClientTest, AddressesThatAreNotHttpAreRefusedBeforeSending)
{
    // The cases cover a missing scheme, schemes other than http, and the right scheme without a
    // host.
    for (const char* url :
        {"", "not a url", "/relative/path", "ftp://127.0.0.1/file", "file:///etc/passwd", "http://"}) {
        SCOPED_TRACE(url);
        HttpRequest bad;
        bad.url = QUrl(QString::fromLatin1(url));
        const auto response = send(bad);
        ASSERT_FALSE(response);
        EXPECT_EQ(response.error().kind, Kind::BadUrl);
    }
}

} // namespace
