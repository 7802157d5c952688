#include "AccountServiceSession.h"

#include "Account/OAuthHandler.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Log/LogPrivacy.h"
#include "Platform/Time/ManualClock.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace tessaroy::account;
using tessaroy::test::finish;

namespace {

OAuthHandler::Result parsed(const char* url)
{
    return OAuthHandler::parseCallbackURL(QUrl(QString::fromUtf8(url)));
}

OAuthHandler::Result failure(OAuthError::Kind kind)
{
    return std::unexpected(OAuthError {kind, {}});
}

} // namespace

TEST(OAuthCallback, ReadsTheTokensOfTheRedirect)
{
    const struct {
        const char* url;
        OAuthHandler::Result result;
    } cases[] = {
        {"tessaroy://auth?access_token=a&user_id=u", OAuthCredentials {"a", "u", std::nullopt}},
        {"tessaroy://auth?access_token=a&user_id=u&refresh_token=", OAuthCredentials {"a", "u", QString("")}},
        {"tessaroy://anything/at/all?user_id=u&access_token=a%2Bb&refresh_token=r",
            OAuthCredentials {"a+b", "u", QString("r")}},
        {"tessaroy://auth?access_token=a&user_id=first&user_id=second", OAuthCredentials {"a", "second", {}}},
        {"tessaroy://auth?access_token=a&user_id=u&access_token",
            failure(OAuthError::Kind::missingCredentials)},
        {"tessaroy://auth?access_token=&user_id=u", failure(OAuthError::Kind::missingCredentials)},
        {"tessaroy://auth?access_token=a", failure(OAuthError::Kind::missingCredentials)},
        {"tessaroy://auth?Access_Token=a&USER_ID=u", failure(OAuthError::Kind::missingCredentials)},
        {"tessaroy://auth#access_token=a&user_id=u", failure(OAuthError::Kind::invalidCallbackURL)},
        {"tessaroy://auth", failure(OAuthError::Kind::invalidCallbackURL)},
        {"tessaroy://auth?code=c-1&state=s", AuthorizationCode {"c-1", {}}},
        {"tessaroy://auth?code=&access_token=a&user_id=u", OAuthCredentials {"a", "u", std::nullopt}},
        // Characters no token has never reach a request header.
        {"tessaroy://auth?access_token=a%0D%0AX-Evil:%201&user_id=u",
            failure(OAuthError::Kind::invalidCallbackURL)},
        {"tessaroy://auth?access_token=a&user_id=u&refresh_token=r%0A",
            failure(OAuthError::Kind::invalidCallbackURL)},
        {"tessaroy://auth?access_token=a&user_id=u%20v", failure(OAuthError::Kind::invalidCallbackURL)},
        {"tessaroy://auth?code=c%0D%0A", failure(OAuthError::Kind::invalidCallbackURL)},
    };
    for (const auto& check : cases)
        EXPECT_EQ(parsed(check.url), check.result) << check.url;
}

TEST(OAuthCallback, WaitsForTheRedirectThatTheBrowserBringsBack)
{
    std::vector<QUrl> opened;
    bool browserOpens = true;
    tessaroy::platform::ManualClock clock;
    OAuthHandler handler(
        MakerWebsite(QUrl("https://tessaroy.example")),
        [&](const QUrl& url) {
            opened.push_back(url);
            return browserOpens;
        },
        clock);
    const auto state = [&] { return QUrlQuery(opened.back()).queryItemValue("state"); };
    EXPECT_FALSE(handler.handleCallback(QUrl("tessaroy://auth?access_token=a&user_id=u")))
        << "no sign-in waits";

    tessaroy::platform::setLogRevealsPrivate(true);
    tessaroy::platform::LogCapture log;
    auto google = handler.signInWithGoogle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(tessaroy::test::withoutBinding(opened[0]),
        QUrl("https://tessaroy.example/?auth=1&provider=google&open_in_app=true"));
    // The page carries a fresh state and the S256 challenge of the verifier the code needs.
    const QUrlQuery page(opened[0]);
    EXPECT_EQ(page.queryItemValue("code_challenge_method"), "s256");
    EXPECT_EQ(page.queryItemValue("code_challenge").size(), 43);
    EXPECT_GE(state().size(), 32);
    EXPECT_TRUE(handler.isWaitingForCallback());
    EXPECT_FALSE(handler.handleCallback(QUrl("https://tessaroy.example/?access_token=a&user_id=u")));
    EXPECT_TRUE(handler.handleCallback(
        QUrl("tessaroy://auth?access_token=secret-a&user_id=u&refresh_token=secret-r&state=" + state())));
    EXPECT_EQ(finish(std::move(google)),
        OAuthHandler::Result(OAuthCredentials {"secret-a", "u", QString("secret-r")}));
    EXPECT_FALSE(handler.isWaitingForCallback());
    EXPECT_TRUE(log.contains(u"tessaroy://auth?access_token=[redacted]&user_id=u&refresh_token=[redacted]"));
    for (const auto& entry : log.entries())
        EXPECT_FALSE(entry.text.contains(u"secret-")) << entry.text.toStdString();
    tessaroy::platform::setLogRevealsPrivate(false);

    auto apple = handler.signInWithApple();
    EXPECT_EQ(tessaroy::test::withoutBinding(opened.back()),
        QUrl("https://tessaroy.example/?auth=1&provider=apple&open_in_app=true"));
    const QString appleState = state();
    auto newer = handler.signInWithGoogle();
    EXPECT_NE(state(), appleState) << "every sign-in has its own state";
    EXPECT_EQ(finish(std::move(apple)), failure(OAuthError::Kind::userCancelled))
        << "a newer sign-in replaces it";
    handler.cancel();
    EXPECT_EQ(finish(std::move(newer)), failure(OAuthError::Kind::userCancelled));

    auto malformed = handler.signInWithGoogle();
    EXPECT_TRUE(handler.handleCallback(QUrl("tessaroy://auth?user_id=u&state=" + state())));
    EXPECT_EQ(finish(std::move(malformed)), failure(OAuthError::Kind::missingCredentials));

    // The code comes back with the verifier whose challenge the page carried.
    auto withCode = handler.signInWithBrowser();
    const QString challenge = QUrlQuery(opened.back()).queryItemValue("code_challenge");
    EXPECT_TRUE(handler.handleCallback(QUrl("tessaroy://auth?code=c-1&state=" + state())));
    const auto code = finish(std::move(withCode));
    ASSERT_TRUE(code && *code && std::holds_alternative<AuthorizationCode>(**code));
    const auto& exchange = std::get<AuthorizationCode>(**code);
    EXPECT_EQ(exchange.code, "c-1");
    EXPECT_EQ((SignInBinding {{}, exchange.codeVerifier}.codeChallenge()), challenge);

    auto forgotten = handler.signInWithBrowser();
    clock.advance(OAuthHandler::signInTimeLimit - std::chrono::seconds(1));
    EXPECT_TRUE(handler.isWaitingForCallback());
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(finish(std::move(forgotten)), failure(OAuthError::Kind::timedOut));

    browserOpens = false;
    EXPECT_EQ(finish(handler.signInWithGoogle()), failure(OAuthError::Kind::sessionStartFailed));
    EXPECT_FALSE(handler.isWaitingForCallback());

    OAuthHandler nowhere(
        MakerWebsite(QUrl("not a web address")), [](const QUrl&) { return true; }, clock);
    EXPECT_EQ(finish(nowhere.signInWithGoogle()), failure(OAuthError::Kind::invalidURL));
}

TEST(SignInBinding, ChallengesAsThePkceStandardDoes)
{
    // The example pair of the standard.
    EXPECT_EQ(
        (SignInBinding {{}, QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")}.codeChallenge()),
        QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    const SignInBinding first = SignInBinding::fresh();
    const SignInBinding second = SignInBinding::fresh();
    EXPECT_NE(first.state, second.state);
    EXPECT_EQ(first.codeVerifier.size(), 43);
    EXPECT_EQ(first.appliedTo(QUrl("https://tessaroy.example/?auth=1&open_in_app=true")),
        QUrl("https://tessaroy.example/?auth=1&open_in_app=true&state=" + first.state
            + "&code_challenge=" + first.codeChallenge() + "&code_challenge_method=s256"));
}
