#include "AccountServiceSession.h"

#include "Account/AuthenticationManager.h"
#include "Account/KeychainSessionStore.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Log/LogPrivacy.h"
#include "Platform/Secrets/InMemorySecretStore.h"
#include "Platform/Secrets/SecretServiceStore.h"
#include "Platform/Time/ManualClock.h"

#include <QCoroFuture>
#include <QPromise>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tessaroy;
using account::AuthenticationManager;
using account::KeychainSessionStore;
using account::SessionData;
using test::finish;
using test::spinUntil;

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

    std::unique_ptr<AuthenticationManager> makeManager(
        std::shared_ptr<platform::SecretStore> store = {}, const test::AccountServiceProcess* at = nullptr)
    {
        return startManager(dependenciesAt(at ? *at : service, store));
    }

    AuthenticationManager::Dependencies dependenciesAt(
        const test::AccountServiceProcess& at, std::shared_ptr<platform::SecretStore> store = {})
    {
        return test::managerDependencies(
            at, store ? store : secrets, &clock,
            [this](const QUrl& url) {
                opened.push_back(url);
                return true;
            },
            &clock);
    }

    std::unique_ptr<AuthenticationManager> startManager(AuthenticationManager::Dependencies dependencies)
    {
        auto manager = std::make_unique<AuthenticationManager>(std::move(dependencies));
        EXPECT_TRUE(finish(manager->waitUntilRestored()));
        return manager;
    }

    // Signs in through the browser road, as a user does: the page's form, then its bound link.
    std::unique_ptr<AuthenticationManager> signedInManager(const char* email = "ann@example.com")
    {
        auto manager = makeManager();
        auto signIn = manager->signInWithBrowser();
        EXPECT_TRUE(manager->handleAuthCallback(test::browserSignIn(service, opened.back(), email)));
        const auto result = finish(std::move(signIn));
        EXPECT_TRUE(result && *result);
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
    const QString service_ = test::sessionService();
    const QString account_ = QString::fromLatin1(KeychainSessionStore::account);
};

// A secret store whose writes wait while it is closed, to act between a save's start and end.
class GatedSecretStore final : public platform::SecretStore {
public:
    QCoro::Task<std::expected<QByteArray, platform::SecretError>> read(
        QString service, QString account) override
    {
        return m_store.read(std::move(service), std::move(account));
    }
    QCoro::Task<std::expected<void, platform::SecretError>> write(
        QString service, QString account, QByteArray bytes) override
    {
        if (m_gate) {
            const QFuture<void> opened = m_gate->future();
            ++m_waitingWrites;
            co_await opened;
            --m_waitingWrites;
        }
        co_return co_await m_store.write(std::move(service), std::move(account), std::move(bytes));
    }
    QCoro::Task<std::expected<void, platform::SecretError>> remove(QString service, QString account) override
    {
        return m_store.remove(std::move(service), std::move(account));
    }

    void close()
    {
        m_gate.emplace();
        m_gate->start();
    }
    void open()
    {
        m_gate->finish();
        m_gate.reset();
    }
    int waitingWrites() const { return m_waitingWrites; }
    std::optional<QByteArray> stored(const QString& service, const QString& account) const
    {
        return m_store.stored(service, account);
    }

private:
    platform::InMemorySecretStore m_store;
    std::optional<QPromise<void>> m_gate;
    int m_waitingWrites = 0;
};

// The token validAccessToken() hands out; none when it fails.
std::optional<QString> validToken(AuthenticationManager& manager)
{
    return finish(manager.validAccessToken()).value().value_or(std::nullopt);
}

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
    EXPECT_EQ(test::withoutBinding(opened[0]),
        test::serviceURL(service).resolved(QUrl("/?auth=1&provider=google&open_in_app=true")));
    // The link carries a code that only this sign-in's verifier can exchange.
    const QUrl link = test::browserSignIn(service, opened[0], "ann@example.com", "Ann");
    EXPECT_TRUE(QUrlQuery(link).hasQueryItem("code"));
    EXPECT_TRUE(manager->handleAuthCallback(link));
    const auto result = finish(std::move(signIn));
    ASSERT_TRUE(result && *result) << result->error().errorDescription().toStdString();

    EXPECT_TRUE(manager->isAuthenticated);
    ASSERT_TRUE(manager->accessToken->has_value() && manager->userID->has_value());
    const test::IssuedTokens tokens {manager->accessToken->value(), manager->userID->value(),
        QString::fromStdString(asJson(storedSession().value())["refreshToken"].get<std::string>())};
    EXPECT_EQ(manager->currentUser.get(), (account::TessaroyUser {tokens.userID, "ann@example.com", "Ann"}));
    const auto stored = storedSession();
    ASSERT_TRUE(stored);
    EXPECT_EQ(asJson(*stored),
        (nlohmann::json {{"accessToken", tokens.accessToken.toStdString()},
            {"userID", tokens.userID.toStdString()}, {"refreshToken", tokens.refreshToken.toStdString()}}));
    EXPECT_TRUE(log.contains(u"Starting Google OAuth sign-in"));
    EXPECT_TRUE(log.contains(u"Google sign-in successful"));
    const QString code = QUrlQuery(link).queryItemValue("code");
    for (const auto& entry : log.entries()) {
        EXPECT_FALSE(entry.text.contains(code)) << entry.text.toStdString();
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
    EXPECT_TRUE(manager->handleAuthCallback(
        test::callbackURL({tampered, tokens.userID, tokens.refreshToken}, opened.back())));
    const auto refused = finish(std::move(signIn));
    ASSERT_TRUE(refused && !*refused);
    EXPECT_EQ(refused->error().errorDescription(),
        "Authentication failed: Sign-in refused: the account service did not accept the token (HTTP 401)");
    EXPECT_FALSE(manager->isAuthenticated);

    // A line break in a token would add headers to the request: refused before any is sent.
    for (const QString& injected : {tokens.accessToken + "\r\nX-Injected: 1", QString("a\nb")}) {
        EXPECT_FALSE(*finish(manager->signInWithToken(injected, tokens.userID, std::nullopt)));
        EXPECT_FALSE(*finish(manager->signInWithToken(tokens.accessToken, tokens.userID, injected)));
    }
    EXPECT_FALSE(manager->isAuthenticated);
    auto browser = manager->signInWithBrowser();
    const QString state = QUrlQuery(opened.back()).queryItemValue("state");
    EXPECT_TRUE(manager->handleAuthCallback(
        QUrl("tessaroy://auth?access_token=a%0D%0AX-Injected:%201&user_id=u&state=" + state)));
    const auto injected = finish(std::move(browser));
    ASSERT_TRUE(injected && !*injected);
    EXPECT_EQ(injected->error().kind, account::OAuthError::Kind::invalidCallbackURL);
}

TEST_F(AuthenticationManagerTest, OnlyTheLinkOfTheWaitingSignInSignsIn)
{
    auto manager = makeManager();
    const test::IssuedTokens genuine = test::signInAtService(service, "ann@example.com");
    EXPECT_FALSE(manager->handleAuthCallback(test::callbackURL(genuine))) << "no sign-in waits";
    EXPECT_FALSE(manager->isAuthenticated);

    // Valid tokens, but sent by another page: without this sign-in's state they are refused.
    const struct {
        const char* name;
        QString state;
    } strangers[] = {{"no state", {}}, {"another state", QStringLiteral("not-the-state")}};
    for (const auto& stranger : strangers) {
        SCOPED_TRACE(stranger.name);
        auto signIn = manager->signInWithGoogle();
        QUrl link = test::callbackURL(genuine);
        if (!stranger.state.isEmpty())
            link = QUrl(link.toString() + "&state=" + stranger.state);
        EXPECT_TRUE(manager->handleAuthCallback(link));
        const auto result = finish(std::move(signIn));
        ASSERT_TRUE(result && !*result);
        EXPECT_EQ(result->error().kind, account::OAuthError::Kind::stateMismatch);
        EXPECT_FALSE(manager->isAuthenticated);
    }

    // A code stolen from another sign-in is worthless without that sign-in's verifier.
    auto other = makeManager();
    auto otherSignIn = other->signInWithBrowser();
    const QUrl stolen = test::browserSignIn(service, opened.back(), "mallory@example.com");
    other->cancelSignIn();
    auto signIn = manager->signInWithBrowser();
    const QString state = QUrlQuery(opened.back()).queryItemValue("state");
    EXPECT_TRUE(manager->handleAuthCallback(
        QUrl("tessaroy://auth?code=" + QUrlQuery(stolen).queryItemValue("code") + "&state=" + state)));
    const auto result = finish(std::move(signIn));
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().errorDescription(),
        "Authentication failed: Session Refresh Failed: Account service code exchange returned HTTP 400");
    EXPECT_FALSE(manager->isAuthenticated);
    finish(std::move(otherSignIn));

    // A wait has a time limit.
    auto forgotten = manager->signInWithBrowser();
    clock.advance(account::OAuthHandler::signInTimeLimit);
    const auto timedOut = finish(std::move(forgotten));
    ASSERT_TRUE(timedOut && !*timedOut);
    EXPECT_EQ(timedOut->error().kind, account::OAuthError::Kind::timedOut);
    EXPECT_FALSE(manager->handleAuthCallback(test::browserSignIn(service, opened.back(), "ann@example.com")));
    EXPECT_FALSE(manager->isAuthenticated);
}

TEST_F(AuthenticationManagerTest, AnotherAccountReplacesTheSignedInOneOnlyWhenTheUserAgrees)
{
    auto manager = signedInManager("ann@example.com");
    const QString ann = manager->userID->value();
    std::vector<QString> asked;
    bool agree = false;
    manager->setAccountSwitchConfirmation([&](const auto& signedIn, const account::TessaroyUser& incoming) {
        asked.push_back((signedIn ? signedIn->email : QString("?")) + " -> " + incoming.email);
        return agree;
    });
    for (const bool answer : {false, true}) {
        agree = answer;
        auto signIn = manager->signInWithBrowser();
        EXPECT_TRUE(
            manager->handleAuthCallback(test::browserSignIn(service, opened.back(), "bob@example.com")));
        const auto result = finish(std::move(signIn));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->has_value(), answer);
        EXPECT_EQ(manager->currentUser.get()->email, answer ? "bob@example.com" : "ann@example.com");
        EXPECT_EQ(manager->userID->value() == ann, !answer);
    }
    EXPECT_EQ(asked,
        (std::vector<QString> {"ann@example.com -> bob@example.com", "ann@example.com -> bob@example.com"}));
    EXPECT_EQ(asJson(storedSession().value())["userID"], manager->userID->value().toStdString());

    // Signing in again as the same user asks nothing.
    auto same = manager->signInWithBrowser();
    EXPECT_TRUE(manager->handleAuthCallback(test::browserSignIn(service, opened.back(), "bob@example.com")));
    EXPECT_TRUE(finish(std::move(same)).value().has_value());
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(AuthenticationManagerTest, AnOfflineSignInSaysTheServiceCouldNotBeReached)
{
    auto offline = std::make_unique<test::AccountServiceProcess>();
    auto manager = makeManager({}, offline.get());
    const test::IssuedTokens tokens = test::signInAtService(*offline, "ann@example.com");
    auto signIn = manager->signInWithGoogle();
    offline.reset();
    EXPECT_TRUE(manager->handleAuthCallback(test::callbackURL(tokens, opened.back())));
    const auto result = finish(std::move(signIn));
    ASSERT_TRUE(result && !*result);
    EXPECT_TRUE(result->error().errorDescription().startsWith("Authentication failed: Network Error: "))
        << result->error().errorDescription().toStdString();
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

TEST_F(AuthenticationManagerTest, ARefusedSessionSignsOutWithAMessage)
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
        int secondsBeforeExpiry;
        QString description;
        bool staysSignedIn;
    } cases[] = {
        {"no refresh token, token still valid", std::nullopt, 10,
            "Session Refresh Failed: Session expired. Please sign in again.", true},
        {"no refresh token, token expired", std::nullopt, -10,
            "Session Refresh Failed: Session expired. Please sign in again.", false},
        {"empty refresh token, token expired", QString(""), -10,
            "Session Refresh Failed: Session expired. Please sign in again.", false},
        {"spent refresh token", tokens.refreshToken, 10,
            "Session Refresh Failed: Account service refresh returned HTTP 400", false},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        auto manager = makeManager();
        ASSERT_EQ(
            finish(manager->signInWithToken(tokens.accessToken, tokens.userID, check.refreshToken)), true);
        moveClockBeforeExpiry(tokens.accessToken, check.secondsBeforeExpiry);
        const auto result = finish(manager->validAccessToken());
        ASSERT_TRUE(result && !*result);
        EXPECT_EQ(result->error().errorDescription(), check.description);
        EXPECT_EQ(manager->isAuthenticated.get(), check.staysSignedIn);
        EXPECT_EQ(manager->sessionEndedMessage.get().has_value(), !check.staysSignedIn);
        EXPECT_EQ(storedSession().has_value(), check.staysSignedIn);
    }

    // A user record the service refuses (a token it no longer knows) ends a restored session too.
    ASSERT_TRUE(finish(secrets->write(service_, account_, R"({"accessToken":"old.token","userID":"u"})")));
    auto restored = makeManager();
    ASSERT_TRUE(spinUntil([&] { return !restored->isAuthenticated; }));
    EXPECT_EQ(restored->sessionEndedMessage.get(), "Your session has ended. Please sign in again.");
    EXPECT_EQ(storedSession().error().status, platform::SecretError::Status::ItemNotFound);
}

TEST_F(AuthenticationManagerTest, AnUnreachableServiceKeepsTheSession)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    const QByteArray stored = SessionData {tokens.accessToken, tokens.userID, tokens.refreshToken}.encoded();
    ASSERT_TRUE(finish(secrets->write(service_, account_, stored)));
    // Gone before the manager first asks it: restoring the session already asks for the user.
    auto gone = std::make_unique<test::AccountServiceProcess>();
    auto dependencies = dependenciesAt(*gone);
    gone.reset();
    auto manager = startManager(std::move(dependencies));
    moveClockBeforeExpiry(tokens.accessToken, 10);
    const auto result = finish(manager->validAccessToken());
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().kind, account::AuthError::Kind::networkError);
    EXPECT_TRUE(manager->isAuthenticated);
    EXPECT_EQ(storedSession().value(), stored);
}

TEST_F(AuthenticationManagerTest, ShortLivedTokensAreNotRefreshedWhileFresh)
{
    test::AccountServiceProcess shortLived(
        {QStringLiteral("--token-lifetime-seconds"), QStringLiteral("300")});
    const test::IssuedTokens tokens = test::signInAtService(shortLived, "ann@example.com");
    auto manager = makeManager({}, &shortLived);
    ASSERT_EQ(finish(manager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)), true);
    moveClockBeforeExpiry(tokens.accessToken, 290);
    for (int call = 0; call < 5; ++call)
        EXPECT_EQ(validToken(*manager), tokens.accessToken);
    // Past half its life the token is renewed, once.
    moveClockBeforeExpiry(tokens.accessToken, 140);
    const auto renewed = validToken(*manager);
    ASSERT_TRUE(renewed);
    EXPECT_NE(*renewed, tokens.accessToken);
    EXPECT_EQ(validToken(*manager), renewed);
}

TEST_F(AuthenticationManagerTest, RefreshesThatBringATokenAlreadyDueBackOff)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    auto manager = makeManager();
    ASSERT_EQ(finish(manager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)), true);
    // A clock a day ahead of the service's: every fresh token looks expired.
    clock.setWallTime(QDateTime::currentDateTimeUtc().addDays(1));
    const auto first = validToken(*manager);
    ASSERT_TRUE(first);
    EXPECT_NE(*first, tokens.accessToken);
    const QByteArray storedAfterFirst = storedSession().value();
    for (int call = 0; call < 5; ++call)
        EXPECT_EQ(validToken(*manager), first) << "no refresh while backing off";
    EXPECT_EQ(storedSession().value(), storedAfterFirst);

    clock.setWallTime(clock.now().addSecs(5));
    const auto second = validToken(*manager);
    EXPECT_NE(second, first);
    clock.setWallTime(clock.now().addSecs(5));
    EXPECT_EQ(validToken(*manager), second) << "the wait doubled";
    clock.setWallTime(clock.now().addSecs(5));
    EXPECT_NE(validToken(*manager), second);
}

TEST_F(AuthenticationManagerTest, SignOutWhileARefreshIsSavedGivesTheTokenToNoOne)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com");
    auto gated = std::make_shared<GatedSecretStore>();
    auto manager = makeManager(gated);
    ASSERT_EQ(finish(manager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)), true);
    std::vector<std::optional<QString>> funnelTokens;
    auto watch
        = manager->sessionTokenChanged.connect([&](const auto& token) { funnelTokens.push_back(token); });
    moveClockBeforeExpiry(tokens.accessToken, 10);

    gated->close();
    auto refresh = manager->validAccessToken();
    ASSERT_TRUE(spinUntil([&] { return gated->waitingWrites() == 1; }));
    auto signOut = manager->signOut();
    gated->open();
    const auto refreshed = finish(std::move(refresh));
    ASSERT_TRUE(finish(std::move(signOut)));
    ASSERT_TRUE(refreshed);
    EXPECT_FALSE(*refreshed);
    EXPECT_EQ(funnelTokens, (std::vector<std::optional<QString>> {std::nullopt}));
    EXPECT_FALSE(gated->stored(service_, account_));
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
