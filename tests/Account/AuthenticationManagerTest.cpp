#include "AccountServiceSession.h"

#include "Account/AuthenticationManager.h"
#include "Account/KeychainSessionStore.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Log/LogPrivacy.h"
#include "Platform/Secrets/SecretServiceStore.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tessaroy;
using account::AuthenticationManager;
using account::KeychainSessionStore;
using test::finish;

namespace {

class AuthenticationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(service.port(), 0);
        clock.setWallTime(QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(finish(secrets->remove(service_, account_)));
    }
    void TearDown() override { finish(secrets->remove(service_, account_)); }

    std::unique_ptr<AuthenticationManager> makeManager()
    {
        auto manager = std::make_unique<AuthenticationManager>(
            test::managerDependencies(service, secrets, &clock, [this](const QUrl& url) {
                opened.push_back(url);
                return true;
            }));
        EXPECT_TRUE(finish(manager->waitUntilRestored()));
        return manager;
    }

    std::expected<QByteArray, platform::SecretError> storedSession()
    {
        return finish(secrets->read(service_, account_)).value();
    }

    // Moves the clock to `secondsBefore` seconds before the access token expires.
    void moveClockBeforeExpiry(const QString& token, int secondsBefore)
    {
        const auto expiry = AuthenticationManager::jwtExpirationDate(token);
        ASSERT_TRUE(expiry);
        clock.setWallTime(expiry->addSecs(-secondsBefore));
    }

    test::AccountServiceProcess service;
    std::shared_ptr<platform::SecretServiceStore> secrets = std::make_shared<platform::SecretServiceStore>();
    platform::ManualClock clock;
    std::vector<QUrl> opened;
    const QString service_ = QString::fromLatin1(KeychainSessionStore::service);
    const QString account_ = QString::fromLatin1(KeychainSessionStore::account);
};

nlohmann::json asJson(const QByteArray& bytes)
{
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

} // namespace

TEST_F(AuthenticationManagerTest, ConfirmedBrowserSignInIsKeptUntilSignOut)
{
    auto manager = makeManager();
    EXPECT_FALSE(manager->isAuthenticated);

    platform::setLogRevealsPrivate(true);
    platform::LogCapture log;
    auto signIn = manager->signInWithGoogle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(
        opened[0], test::serviceURL(service).resolved(QUrl("/?auth=1&provider=google&open_in_app=true")));
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com", "Ann");
    EXPECT_TRUE(manager->handleAuthCallback(test::callbackURL(tokens)));
    const auto result = finish(std::move(signIn));
    ASSERT_TRUE(result && *result);

    EXPECT_TRUE(manager->isAuthenticated);
    EXPECT_EQ(manager->accessToken.get(), tokens.accessToken);
    EXPECT_EQ(manager->userID.get(), tokens.userID);
    EXPECT_EQ(manager->currentUser.get(), (account::TessaroyUser {tokens.userID, "ann@example.com", "Ann"}));
    const auto stored = storedSession();
    ASSERT_TRUE(stored);
    EXPECT_EQ(asJson(*stored),
        (nlohmann::json {{"accessToken", tokens.accessToken.toStdString()},
            {"userID", tokens.userID.toStdString()}, {"refreshToken", tokens.refreshToken.toStdString()}}));
    EXPECT_TRUE(log.contains(u"Google sign-in successful"));
    for (const auto& entry : log.entries()) {
        EXPECT_FALSE(entry.text.contains(tokens.accessToken)) << entry.text.toStdString();
        EXPECT_FALSE(entry.text.contains(tokens.refreshToken)) << entry.text.toStdString();
        EXPECT_FALSE(entry.text.contains(u"local-anon-key")) << entry.text.toStdString();
    }
    platform::setLogRevealsPrivate(false);

    auto restarted = makeManager();
    EXPECT_TRUE(restarted->isAuthenticated);
    EXPECT_EQ(restarted->accessToken.get(), tokens.accessToken);
    EXPECT_TRUE(test::spinUntil([&] { return restarted->currentUser->has_value(); }));
    EXPECT_EQ(restarted->currentUser.get()->email, "ann@example.com");

    std::vector<std::optional<QString>> funnelTokens;
    auto watch
        = restarted->sessionTokenChanged.connect([&](const auto& token) { funnelTokens.push_back(token); });
    ASSERT_TRUE(finish(restarted->signOut()));
    EXPECT_FALSE(restarted->isAuthenticated);
    EXPECT_FALSE(restarted->accessToken->has_value());
    EXPECT_FALSE(restarted->userID->has_value());
    EXPECT_FALSE(restarted->currentUser->has_value());
    EXPECT_EQ(funnelTokens, (std::vector<std::optional<QString>> {std::nullopt}));
    EXPECT_EQ(storedSession().error().status, platform::SecretError::Status::ItemNotFound);
    EXPECT_FALSE(makeManager()->isAuthenticated);
}

TEST_F(AuthenticationManagerTest, TokensTheServiceDoesNotConfirmAreRefused)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    const test::IssuedTokens otherUser = test::signInAtService(service, "bob@example.com");
    QString tampered = tokens.accessToken;
    tampered.back() = tampered.back() == u'A' ? u'B' : u'A';
    const struct {
        const char* name;
        QString accessToken;
        QString userID;
    } forgeries[] = {
        {"another user's id", tokens.accessToken, otherUser.userID},
        {"tampered token", tampered, tokens.userID},
        {"made-up token", "eyJhbGciOiJub25lIn0.eyJleHAiOjQxMDI0NDQ4MDAsInN1YiI6IngifQ.", "x"},
    };
    auto manager = makeManager();
    platform::setLogRevealsPrivate(true);
    platform::LogCapture log;
    for (const auto& forgery : forgeries) {
        SCOPED_TRACE(forgery.name);
        EXPECT_EQ(finish(manager->signInWithToken(forgery.accessToken, forgery.userID, tokens.refreshToken)),
            false);
        EXPECT_FALSE(manager->isAuthenticated);
        EXPECT_FALSE(manager->accessToken->has_value());
        EXPECT_EQ(storedSession().error().status, platform::SecretError::Status::ItemNotFound);
    }
    EXPECT_TRUE(log.contains(u"Refused the sign-in"));
    for (const auto& entry : log.entries())
        EXPECT_FALSE(entry.text.contains(tokens.accessToken.section(u'.', 2))) << entry.text.toStdString();
    platform::setLogRevealsPrivate(false);

    auto signIn = manager->signInWithApple();
    EXPECT_TRUE(
        manager->handleAuthCallback(test::callbackURL({tampered, tokens.userID, tokens.refreshToken})));
    const auto refused = finish(std::move(signIn));
    ASSERT_TRUE(refused && !*refused);
    EXPECT_EQ(refused->error().errorDescription(),
        "Authentication failed: The account service did not confirm the sign-in");
    EXPECT_FALSE(manager->isAuthenticated);
}

TEST_F(AuthenticationManagerTest, RefreshWaitsUntilTheTokenExpiresWithinTheLeeway)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    auto manager = makeManager();
    ASSERT_EQ(finish(manager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)), true);
    std::vector<std::optional<QString>> funnelTokens;
    auto watch
        = manager->sessionTokenChanged.connect([&](const auto& token) { funnelTokens.push_back(token); });

    moveClockBeforeExpiry(tokens.accessToken, 301);
    const auto early = finish(manager->validAccessToken());
    ASSERT_TRUE(early && *early);
    EXPECT_EQ(**early, tokens.accessToken);
    EXPECT_TRUE(funnelTokens.empty());

    moveClockBeforeExpiry(tokens.accessToken, 300);
    const auto due = finish(manager->validAccessToken());
    ASSERT_TRUE(due && *due && **due);
    const QString renewed = ***due;
    EXPECT_NE(renewed, tokens.accessToken);
    EXPECT_EQ(manager->accessToken.get(), renewed);
    EXPECT_TRUE(manager->isAuthenticated);
    EXPECT_EQ(funnelTokens, (std::vector<std::optional<QString>> {renewed}));
    const auto stored = asJson(storedSession().value());
    EXPECT_EQ(stored["accessToken"], renewed.toStdString());
    EXPECT_NE(stored["refreshToken"], tokens.refreshToken.toStdString())
        << "the rotated refresh token is kept";
}

TEST_F(AuthenticationManagerTest, OverlappingCallersShareOneRefresh)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    auto manager = makeManager();
    ASSERT_EQ(finish(manager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)), true);
    moveClockBeforeExpiry(tokens.accessToken, 10);

    // The service spends a refresh token once: a second request would be refused.
    auto first = manager->validAccessToken();
    auto second = manager->validAccessToken();
    const auto firstToken = finish(std::move(first));
    const auto secondToken = finish(std::move(second));
    ASSERT_TRUE(firstToken && *firstToken && **firstToken)
        << firstToken->error().errorDescription().toStdString();
    ASSERT_TRUE(secondToken && *secondToken && **secondToken)
        << secondToken->error().errorDescription().toStdString();
    EXPECT_EQ(***firstToken, ***secondToken);
    EXPECT_NE(***firstToken, tokens.accessToken);
}

TEST_F(AuthenticationManagerTest, RefreshFinishingAfterSignOutIsDropped)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    auto manager = makeManager();
    ASSERT_EQ(finish(manager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)), true);
    moveClockBeforeExpiry(tokens.accessToken, 10);

    platform::LogCapture log;
    auto refresh = manager->validAccessToken();
    auto signOut = manager->signOut();
    const auto refreshed = finish(std::move(refresh));
    ASSERT_TRUE(finish(std::move(signOut)));
    ASSERT_TRUE(refreshed);
    EXPECT_FALSE(*refreshed);
    EXPECT_TRUE(log.contains(u"Dropped a token refresh that finished after the session ended"));
    EXPECT_FALSE(manager->isAuthenticated);
    EXPECT_FALSE(manager->accessToken->has_value());
    EXPECT_EQ(storedSession().error().status, platform::SecretError::Status::ItemNotFound);
}

TEST_F(AuthenticationManagerTest, FailedRefreshesKeepTheSession)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    // Spend the refresh token, so the service refuses it from now on.
    ASSERT_EQ(service.client()
                  ->Post("/auth/v1/token?grant_type=refresh_token", {{"apikey", "local-anon-key"}},
                      nlohmann::json {{"refresh_token", tokens.refreshToken.toStdString()}}.dump(),
                      "application/json")
                  ->status,
        200);
    const struct {
        const char* name;
        std::optional<QString> refreshToken;
        QString description;
    } cases[] = {
        {"no refresh token", std::nullopt, "Session Refresh Failed: Session expired. Please sign in again."},
        {"empty refresh token", QString(""),
            "Session Refresh Failed: Session expired. Please sign in again."},
        {"spent refresh token", tokens.refreshToken,
            "Session Refresh Failed: Account service refresh returned HTTP 400"},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        auto manager = makeManager();
        ASSERT_EQ(
            finish(manager->signInWithToken(tokens.accessToken, tokens.userID, check.refreshToken)), true);
        moveClockBeforeExpiry(tokens.accessToken, 10);
        const auto result = finish(manager->validAccessToken());
        ASSERT_TRUE(result && !*result);
        EXPECT_EQ(result->error().errorDescription(), check.description);
        EXPECT_TRUE(manager->isAuthenticated);
        EXPECT_EQ(manager->accessToken.get(), tokens.accessToken);
        const auto stored = asJson(storedSession().value());
        EXPECT_EQ(stored.contains("refreshToken"), check.refreshToken.has_value());
    }
}

TEST_F(AuthenticationManagerTest, StoredRecordsThatAreNoSessionAreLeftAlone)
{
    const struct {
        const char* name;
        QByteArray stored;
        bool signedIn;
    } cases[] = {
        {"not json", "not json", false},
        {"no user id", R"({"accessToken":"a"})", false},
        {"user id of another type", R"({"accessToken":"a","userID":7})", false},
        {"null refresh token", R"({"accessToken":"a","userID":"u","refreshToken":null,"extra":1})", true},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        ASSERT_TRUE(finish(secrets->write(service_, account_, check.stored)));
        auto manager = makeManager();
        EXPECT_EQ(manager->isAuthenticated.get(), check.signedIn);
        EXPECT_EQ(storedSession().value(), check.stored) << "restoring never rewrites the record";
    }
}
