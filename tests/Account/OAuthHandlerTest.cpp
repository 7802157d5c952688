#include "AccountServiceSession.h"

#include "Account/OAuthHandler.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Log/LogPrivacy.h"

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
    };
    for (const auto& check : cases)
        EXPECT_EQ(parsed(check.url), check.result) << check.url;
}

TEST(OAuthCallback, WaitsForTheRedirectThatTheBrowserBringsBack)
{
    std::vector<QUrl> opened;
    bool browserOpens = true;
    OAuthHandler handler(MakerWebsite(QUrl("https://tessaroy.example")), [&](const QUrl& url) {
        opened.push_back(url);
        return browserOpens;
    });
    EXPECT_FALSE(handler.handleCallback(QUrl("tessaroy://auth?access_token=a&user_id=u")))
        << "no sign-in waits";

    tessaroy::platform::setLogRevealsPrivate(true);
    tessaroy::platform::LogCapture log;
    auto google = handler.signInWithGoogle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://tessaroy.example/?auth=1&provider=google&open_in_app=true"));
    EXPECT_TRUE(handler.isWaitingForCallback());
    EXPECT_FALSE(handler.handleCallback(QUrl("https://tessaroy.example/?access_token=a&user_id=u")));
    EXPECT_TRUE(handler.handleCallback(
        QUrl("tessaroy://auth?access_token=secret-a&user_id=u&refresh_token=secret-r")));
    EXPECT_EQ(finish(std::move(google)),
        OAuthHandler::Result(OAuthCredentials {"secret-a", "u", QString("secret-r")}));
    EXPECT_FALSE(handler.isWaitingForCallback());
    EXPECT_TRUE(log.contains(u"tessaroy://auth?access_token=[redacted]&user_id=u&refresh_token=[redacted]"));
    for (const auto& entry : log.entries())
        EXPECT_FALSE(entry.text.contains(u"secret-")) << entry.text.toStdString();
    tessaroy::platform::setLogRevealsPrivate(false);

    auto apple = handler.signInWithApple();
    EXPECT_EQ(opened.back(), QUrl("https://tessaroy.example/?auth=1&provider=apple&open_in_app=true"));
    auto newer = handler.signInWithGoogle();
    EXPECT_EQ(finish(std::move(apple)), failure(OAuthError::Kind::userCancelled))
        << "a newer sign-in replaces it";
    handler.cancel();
    EXPECT_EQ(finish(std::move(newer)), failure(OAuthError::Kind::userCancelled));

    auto malformed = handler.signInWithGoogle();
    EXPECT_TRUE(handler.handleCallback(QUrl("tessaroy://auth?user_id=u")));
    EXPECT_EQ(finish(std::move(malformed)), failure(OAuthError::Kind::missingCredentials));

    browserOpens = false;
    EXPECT_EQ(finish(handler.signInWithGoogle()), failure(OAuthError::Kind::sessionStartFailed));
    EXPECT_FALSE(handler.isWaitingForCallback());

    OAuthHandler nowhere(MakerWebsite(QUrl("not a web address")), [](const QUrl&) { return true; });
    EXPECT_EQ(finish(nowhere.signInWithGoogle()), failure(OAuthError::Kind::invalidURL));
}
