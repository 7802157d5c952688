/*
 * Each test starts its own service process and talks to it over HTTP, so accounts, tokens and
 * events begin empty and nothing carries over between tests. Most of the flow runs through
 * signIn(), whose tokens are then sent back through withBearer() or refresh() to see what the
 * service accepts. status() folds a missing response into the number that is compared. The order
 * of requests inside a test often matters, because refresh tokens and codes are spent by use.
 */
#include "AccountServiceProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using tessaroy::test::AccountServiceProcess;

namespace {

const httplib::Headers anonKey {{"apikey", "local-anon-key"}};

// All fields are empty after a failed sign-in.
struct SignedIn {
    std::string accessToken;
    std::string userId;
    std::string refreshToken;
};

// Submits the browser sign-in form and reads the tokens from the app link it redirects to.
SignedIn signIn(httplib::Client& client, const std::string& provider, const std::string& email,
    const std::string& displayName = {})
{
    const auto result = client.Post("/sign-in",
        httplib::Params {{"provider", provider}, {"email", email}, {"display_name", displayName}});
    // The redirect leads to an app link and not to a web page, so it is read from the 303 answer
    // and not followed.
    if (!result || result->status != 303) {
        // ASSERT macros return nothing and so cannot be used in a function with a result. The
        // failure is recorded here and the caller goes on with empty tokens.
        ADD_FAILURE() << "sign-in failed";
        return {};
    }
    const std::string location = result->get_header_value("Location");
    EXPECT_NE(result->body.find("href=\"" + location + "\""), std::string::npos) << "page links the app";
    const QUrl link(QString::fromStdString(location));
    EXPECT_EQ(link.scheme(), "tessaroy");
    EXPECT_EQ(link.host(), "auth");
    const QUrlQuery query(link);
    // An item missing from the link reads as an empty string, which is why callers check the
    // tokens they need.
    return {query.queryItemValue("access_token").toStdString(), query.queryItemValue("user_id").toStdString(),
        query.queryItemValue("refresh_token").toStdString()};
}

// Decodes the middle one of the token's three dot-separated segments without checking the
// signature. Another number of segments gives a null value, and text that is not JSON gives a
// discarded value instead of an exception.
json tokenPayload(const std::string& token)
{
    const QList<QByteArray> segments = QByteArray::fromStdString(token).split('.');
    if (segments.size() != 3) {
        return {};
    }
    return json::parse(
        QByteArray::fromBase64(segments[1], QByteArray::Base64UrlEncoding).toStdString(), nullptr, false);
}

// The headers are taken by value, so adding the bearer leaves the shared anonKey as it was.
httplib::Headers withBearer(httplib::Headers headers, const std::string& token)
{
    headers.emplace("Authorization", "Bearer " + token);
    return headers;
}

int status(const httplib::Result& result)
{
    // -1 stands for no response at all, so a dropped connection fails the comparison instead of
    // reading an empty result.
    return result ? result->status : -1;
}

httplib::Result refresh(
    httplib::Client& client, const std::string& refreshToken, const httplib::Headers& headers = anonKey)
{
    return client.Post("/auth/v1/token?grant_type=refresh_token", headers,
        json {{"refresh_token", refreshToken}}.dump(), "application/json");
}

} // namespace

TEST(AccountService, BrowserSignInLeadsToTheUserRecord)
{
    AccountServiceProcess service;
    ASSERT_NE(service.port(), 0);
    auto client = service.client();

    std::string firstUserId;
    // Both passes use the same service, so the second one meets the account that the first
    // created.
    for (const std::string provider : {"google", "apple"}) {
        SCOPED_TRACE(provider);
        const auto page = client->Get("/?auth=1&provider=" + provider + "&open_in_app=true");
        ASSERT_EQ(status(page), 200);
        EXPECT_NE(page->body.find("<button type=\"submit\">Sign in</button>"), std::string::npos);
        EXPECT_NE(page->body.find("value=\"" + provider + "\""), std::string::npos);

        const SignedIn session = signIn(*client, provider, "ann@example.com", "Ann");
        ASSERT_FALSE(session.accessToken.empty());
        EXPECT_FALSE(session.refreshToken.empty());
        const QString userId = QString::fromStdString(session.userId);
        EXPECT_FALSE(QUuid::fromString(userId).isNull());
        // The comparison with the lower-case form fails if any letter of the id is upper case.
        EXPECT_EQ(userId, userId.toLower());
        // One account per e-mail address, whichever provider signs it in.
        if (firstUserId.empty()) {
            // The first pass only stores the id, so the comparison below has force from the second
            // pass on.
            firstUserId = session.userId;
        }
        EXPECT_EQ(session.userId, firstUserId);

        const json claims = tokenPayload(session.accessToken);
        EXPECT_EQ(claims.value("sub", ""), session.userId);
        EXPECT_EQ(claims.value("email", ""), "ann@example.com");
        // A missing claim counts as 0, so a token without the two times fails here instead of
        // passing by chance.
        EXPECT_EQ(claims.value("exp", 0) - claims.value("iat", 0), 3600);

        const auto user = client->Get("/auth/v1/user", withBearer(anonKey, session.accessToken));
        ASSERT_EQ(status(user), 200);
        const json record = json::parse(user->body);
        EXPECT_EQ(record["id"], session.userId);
        EXPECT_EQ(record["email"], "ann@example.com");
        EXPECT_EQ(record["user_metadata"]["display_name"], "Ann");
        // The provider follows the latest sign-in even though the account is shared: the second
        // pass expects "apple" on the record first made through "google".
        EXPECT_EQ(record["app_metadata"]["provider"], provider);
    }

    // Markup in the provider and an e-mail address of one space are both refused with 400.
    EXPECT_EQ(status(client->Get("/?auth=1&provider=<script>&open_in_app=true")), 400);
    EXPECT_EQ(
        status(client->Post("/sign-in", httplib::Params {{"provider", "google"}, {"email", " "}})), 400);
    EXPECT_EQ(status(client->Get("/support")), 200);
}

TEST(AccountService, UserRecordRefusesWhatItDidNotIssue)
{
    AccountServiceProcess service;
    // The second service runs at the same time and signs in the same address, so its token differs
    // from a good one only in who issued it.
    AccountServiceProcess otherRun;
    ASSERT_NE(service.port(), 0);
    ASSERT_NE(otherRun.port(), 0);
    auto client = service.client();
    const std::string token = signIn(*client, "google", "ann@example.com").accessToken;
    const std::string foreignToken = signIn(*otherRun.client(), "google", "ann@example.com").accessToken;
    std::string tampered = token;
    // Replacing 'A' with 'B' and anything else with 'A' makes sure that the text really changes,
    // whatever the last character was.
    tampered.back() = tampered.back() == 'A' ? 'B' : 'A';

    // Each row spoils one thing and leaves the rest right: the first two carry a good token with a
    // wrong or absent key, the others a good key with a bad or absent token. A 401 can therefore
    // be put down to that one thing.
    const struct {
        const char* name;
        httplib::Headers headers;
    } refusals[] = {
        {"wrong apikey", withBearer({{"apikey", "other-key"}}, token)},
        {"no apikey", withBearer({}, token)},
        {"no bearer", anonKey},
        {"tampered signature", withBearer(anonKey, tampered)},
        {"token of another run", withBearer(anonKey, foreignToken)},
        {"not a token", withBearer(anonKey, "not-a-token")},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(status(client->Get("/auth/v1/user", refusal.headers)), 401) << refusal.name;
    }
}

TEST(AccountService, ExpiredTokensAreRefused)
{
    // With a lifetime of 0 the token has expired as soon as it is issued, so the test needs no
    // waiting.
    AccountServiceProcess service({"--token-lifetime-seconds", "0"});
    ASSERT_NE(service.port(), 0);
    auto client = service.client();
    const SignedIn session = signIn(*client, "google", "ann@example.com");

    EXPECT_EQ(status(client->Get("/auth/v1/user", withBearer(anonKey, session.accessToken))), 401);
    // The refresh token is not bound by that lifetime: it still works and yields another token
    // that expires at once.
    const auto renewed = refresh(*client, session.refreshToken);
    ASSERT_EQ(status(renewed), 200);
    EXPECT_EQ(json::parse(renewed->body)["expires_in"], 0);
}

TEST(AccountService, RefreshRotatesTheRefreshToken)
{
    AccountServiceProcess service;
    ASSERT_NE(service.port(), 0);
    auto client = service.client();
    const SignedIn session = signIn(*client, "google", "ann@example.com");

    // The refusal for a wrong key must not spend the refresh token, since the next request uses
    // the same one and expects 200.
    EXPECT_EQ(status(refresh(*client, session.refreshToken, {{"apikey", "other-key"}})), 401);
    const auto renewed = refresh(*client, session.refreshToken);
    ASSERT_EQ(status(renewed), 200);
    const json answer = json::parse(renewed->body);
    EXPECT_EQ(answer["token_type"], "bearer");
    EXPECT_EQ(answer["expires_in"], 3600);
    EXPECT_EQ(answer["user"]["id"], session.userId);
    const std::string newAccessToken = answer["access_token"];
    const std::string newRefreshToken = answer["refresh_token"];
    // The renewed token must differ from the first even though the two may be issued within the
    // same second.
    EXPECT_NE(newAccessToken, session.accessToken);
    EXPECT_NE(newRefreshToken, session.refreshToken);
    EXPECT_EQ(status(client->Get("/auth/v1/user", withBearer(anonKey, newAccessToken))), 200);

    // A bad key gives 401, while a bad refresh token sent with a good key gives 400.
    EXPECT_EQ(status(refresh(*client, session.refreshToken)), 400) << "a spent refresh token is refused";
    EXPECT_EQ(status(refresh(*client, "unknown")), 400);
    // This sends a refresh token that is still good under another grant type. It must stay
    // unspent, because the last request relies on it.
    EXPECT_EQ(status(client->Post("/auth/v1/token?grant_type=password", anonKey,
                  json {{"refresh_token", newRefreshToken}}.dump(), "application/json")),
        400);
    EXPECT_EQ(status(refresh(*client, newRefreshToken)), 200) << "the rotated one still works once";
}

TEST(AccountService, UpdateCheckOffersTheConfiguredBuild)
{
    // The app reports version 1.4.0 and build 42, so build 43 in the cases below is one step
    // newer.
    const httplib::Headers appHeaders {
        {"X-Current-Version", "1.4.0"}, {"X-Current-Build", "42"}, {"X-System-Version", "12.0.0"}};
    // The fraction of a second is required: a time ending in 10:20:30.5Z matches and one ending in
    // 10:20:30Z does not.
    const QRegularExpression internetDateWithFraction(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d+(Z|[+-]\d\d:\d\d)$)");
    // Without flags there is nothing to offer and the answer is 204. A newer build alone is
    // offered under the unchanged version 1.4.0, so the build number decides and not the version.
    // The date field of the first row is not read.
    const struct {
        QStringList flags;
        int status;
        std::string version;
        bool dateWellFormed;
    } cases[] = {
        {{}, 204, {}, false},
        {{"--newer-build", "43"}, 200, "1.4.0", true},
        {{"--newer-build", "43", "--newer-version", "2.0.0"}, 200, "2.0.0", true},
        {{"--newer-build", "43", "--update-bad-date"}, 200, "1.4.0", false},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.flags.join(' ').toStdString());
        // The flags are given at start-up, so each case needs a process of its own.
        AccountServiceProcess service(check.flags);
        ASSERT_NE(service.port(), 0);
        const auto answer = service.client()->Get("/api/app-updates/latest", appHeaders);
        ASSERT_EQ(status(answer), check.status);
        // The remaining checks parse a JSON body, which only a 200 is expected to carry.
        if (check.status != 200) {
            continue;
        }
        const json update = json::parse(answer->body);
        EXPECT_EQ(update["version"], check.version);
        // The build number is expected as a string; a JSON number 43 would not compare equal.
        EXPECT_EQ(update["buildNumber"], "43");
        EXPECT_TRUE(update["downloadURL"].is_string());
        EXPECT_TRUE(update["releaseNotes"].is_string());
        EXPECT_TRUE(update["minimumSystemVersion"].is_string());
        EXPECT_TRUE(update["isCritical"].is_boolean());
        const QString releaseDate = QString::fromStdString(update["releaseDate"].get<std::string>());
        // Comparing with the expected result makes the bad-date case check that its date really is
        // malformed, though still a string.
        EXPECT_EQ(internetDateWithFraction.match(releaseDate).hasMatch(), check.dateWellFormed)
            << releaseDate.toStdString();
    }
}

TEST(AccountService, FunnelEventsNeedAnIssuedToken)
{
    AccountServiceProcess service;
    ASSERT_NE(service.port(), 0);
    auto client = service.client();
    const SignedIn session = signIn(*client, "google", "ann@example.com");
    // The same event is sent with no token, a bad one and a good one, so only the token decides
    // between 401 and 202.
    const std::string event = json {{"eventName", "first_input_added"}, {"path", "/app"},
        {"metadata", {{"source_type", "camera"}}}}
                                  .dump();

    EXPECT_EQ(status(client->Post("/api/funnel/app-event", event, "application/json")), 401);
    EXPECT_EQ(status(client->Post(
                  "/api/funnel/app-event", withBearer({}, "not-a-token"), event, "application/json")),
        401);
    // The token is good here, so the 400 is about the event itself. Its metadata holds a number
    // where the accepted event has a string.
    EXPECT_EQ(status(client->Post("/api/funnel/app-event", withBearer({}, session.accessToken),
                  json {{"eventName", "x"}, {"path", "/app"}, {"metadata", {{"n", 1}}}}.dump(),
                  "application/json")),
        400);
    EXPECT_EQ(status(client->Post(
                  "/api/funnel/app-event", withBearer({}, session.accessToken), event, "application/json")),
        202);

    const auto recent = client->Get("/api/funnel/app-event/recent");
    ASSERT_EQ(status(recent), 200);
    const json events = json::parse(recent->body);
    // Exactly one event shows that none of the refused ones was stored.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["eventName"], "first_input_added");
    EXPECT_EQ(events[0]["metadata"]["source_type"], "camera");
    // The event that was sent names no user, so the id must come from the token.
    EXPECT_EQ(events[0]["userId"], session.userId);
}

TEST(AccountService, BoundSignInReturnsTheStateAndACodeForTheVerifier)
{
    AccountServiceProcess service;
    ASSERT_NE(service.port(), 0);
    auto client = service.client();
    // The example pair of the PKCE standard: the challenge is base64url(SHA-256(verifier)).
    const std::string verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
    const std::string challenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";
    const auto page = client->Get("/?auth=1&provider=apple&open_in_app=true&state=s-1&code_challenge="
        + challenge + "&code_challenge_method=s256");
    ASSERT_TRUE(page && page->status == 200);
    EXPECT_NE(page->body.find("name=\"state\" value=\"s-1\""), std::string::npos);
    // The state is the percent-encoded form of a script tag, and the page must refuse it.
    EXPECT_EQ(client->Get("/?auth=1&state=%3Cscript%3E")->status, 400)
        << "the binding is never echoed unchecked";

    const auto signedIn = client->Post("/sign-in",
        httplib::Params {{"provider", "apple"}, {"email", "ann@example.com"}, {"state", "s-1"},
            {"code_challenge", challenge}});
    ASSERT_TRUE(signedIn && signedIn->status == 303);
    const QUrlQuery link(QUrl(QString::fromStdString(signedIn->get_header_value("Location"))));
    EXPECT_EQ(link.queryItemValue("state"), "s-1");
    EXPECT_FALSE(link.hasQueryItem("access_token")) << "a bound sign-in hands out no tokens in the link";
    const std::string code = link.queryItemValue("code").toStdString();
    ASSERT_FALSE(code.empty());

    // Each call sends the same code, so the second exchange shows what the first did to it.
    const auto exchange = [&](const std::string& codeVerifier) {
        return client->Post("/auth/v1/token?grant_type=pkce", anonKey,
            json {{"auth_code", code}, {"code_verifier", codeVerifier}}.dump(), "application/json");
    };
    // This verifier has 44 characters, within the 43 to 128 that PKCE allows, so the refusal is
    // about the mismatch and not the length.
    const auto wrong = exchange("another-verifier-another-verifier-another-ve");
    EXPECT_EQ(wrong->status, 400);
    EXPECT_EQ(exchange(verifier)->status, 400) << "a code is spent by its first exchange, right or wrong";

    // The first code is spent, so the good exchange needs a new sign-in. This one sends no state,
    // and the link must then carry none.
    const auto again = client->Post("/sign-in",
        httplib::Params {{"provider", "apple"}, {"email", "ann@example.com"}, {"code_challenge", challenge}});
    const QUrlQuery secondLink(QUrl(QString::fromStdString(again->get_header_value("Location"))));
    EXPECT_FALSE(secondLink.hasQueryItem("state"));
    const auto session = client->Post("/auth/v1/token?grant_type=pkce", anonKey,
        json {{"auth_code", secondLink.queryItemValue("code").toStdString()}, {"code_verifier", verifier}}
            .dump(),
        "application/json");
    ASSERT_EQ(session->status, 200);
    const auto body = json::parse(session->body);
    EXPECT_EQ(body["user"]["email"], "ann@example.com");
    const auto user = client->Get("/auth/v1/user",
        {{"apikey", "local-anon-key"},
            {"Authorization", "Bearer " + body["access_token"].get<std::string>()}});
    EXPECT_EQ(user->status, 200);
}

TEST(AccountService, RefusesToStartOnATakenPort)
{
    AccountServiceProcess first;
    ASSERT_NE(first.port(), 0);

    QProcess second;
    // The process is started directly because AccountServiceProcess asks for a free port and waits
    // for an announcement, and neither fits here.
    second.start(TESSAROY_ACCOUNT_SERVICE_PATH, {"--port", QString::number(first.port())});
    ASSERT_TRUE(second.waitForStarted());
    if (!second.waitForFinished(30000)) {
        // The child is stopped before FAIL(), which leaves the test at once.
        second.kill();
        second.waitForFinished();
        FAIL() << "a second service on a taken port kept running";
    }
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "it never announces a port";
    EXPECT_NE(second.readAllStandardError().indexOf("already in use"), -1);

    // Any HTTP status will do, since -1 would mean that no response came.
    const auto answer = first.client()->Get("/api/app-updates/latest");
    EXPECT_NE(status(answer), -1) << "the first service still answers";
}
