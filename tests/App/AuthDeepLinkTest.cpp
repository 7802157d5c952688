/*
 * Feeds links to parseAuthDeepLink and checks either the exact refusal text or the credentials it
 * returns. The scheme is judged first, then the host, then whether there is a readable query, and
 * last whether both required values are present. The result holds an error string or a variant, of
 * which these links must yield the OAuthCredentials alternative.
 */
#include "App/AuthDeepLink.h"

#include <gtest/gtest.h>

using tessaroy::app::parseAuthDeepLink;

TEST(AuthDeepLink, RefusesEveryLinkThatIsNotASignInLink)
{
    const struct {
        const char* link;
        const char* refusal;
    } cases[] = {
        {"https://auth?access_token=a&user_id=u", "Invalid URL scheme: https"},
        {"//auth?access_token=a&user_id=u", "Invalid URL scheme: none"},
        {"tessaroy://login?access_token=a&user_id=u", "Unknown deep link host: login"},
        {"tessaroy:auth?access_token=a&user_id=u", "Unknown deep link host: none"},
        {"tessaroy://auth", "Failed to parse deep link URL"},
        {"tessaroy://auth/path#access_token=a&user_id=u", "Failed to parse deep link URL"},
        {"tessaroy://auth?user_id=u", "Missing access_token or user_id in deep link"},
        {"tessaroy://auth?access_token=&user_id=u", "Missing access_token or user_id in deep link"},
        {"tessaroy://auth?access_token=a&user_id=", "Missing access_token or user_id in deep link"},
        {"tessaroy://auth?access_token=a&user_id=u&access_token",
            "Missing access_token or user_id in deep link"},
        {"tessaroy://auth?ACCESS_TOKEN=a&User_Id=u", "Missing access_token or user_id in deep link"},
        {"tessaroy://auth?access_token=a%0D%0AHost:%20x&user_id=u", "Failed to parse deep link URL"},
        {"tessaroy://auth?access_token=a%00b&user_id=u", "Failed to parse deep link URL"},
        {"tessaroy://auth?access_token=a&user_id=u%20v", "Failed to parse deep link URL"},
        {"tessaroy://auth?access_token=%FF%FE&user_id=u", "Failed to parse deep link URL"},
        {"tessaroy://auth?access_token=a&user_id=u&refresh_token=r%0A",
            "Failed to parse deep link URL"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.link);
        const auto parsed = parseAuthDeepLink(QUrl(QString::fromUtf8(entry.link)));
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), QString::fromUtf8(entry.refusal));
    }
}

TEST(AuthDeepLink, TakesTheTokensAsTheLinkGivesThem)
{
    const struct {
        const char* link;
        const char* accessToken;
        const char* userID;
        // "refresh_token" without "=" gives nullopt, but "refresh_token=" gives a present, empty
        // string.
        std::optional<QString> refreshToken;
    } cases[] = {
        {"tessaroy://auth?access_token=a&user_id=u&refresh_token=r", "a", "u", QStringLiteral("r")},
        {"tessaroy://auth?access_token=a&user_id=u", "a", "u", std::nullopt},
        {"tessaroy://auth?access_token=a&user_id=u&refresh_token", "a", "u", std::nullopt},
        {"tessaroy://auth?access_token=a&user_id=u&refresh_token=", "a", "u", QString()},
        {"tessaroy://auth?access_token=first&access_token=second&user_id=u", "second", "u", std::nullopt},
        {"tessaroy://auth:9/x?user_id=u%40x&access_token=a%2Bb&other=1#f", "a+b", "u@x", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.link);
        const auto parsed = parseAuthDeepLink(QUrl(QString::fromUtf8(entry.link)));
        ASSERT_TRUE(parsed) << parsed.error().toStdString();
        // get_if gives null when the variant holds another alternative, hence the check before the
        // fields are read.
        const auto* tokens = std::get_if<tessaroy::account::OAuthCredentials>(&*parsed);
        ASSERT_NE(tokens, nullptr);
        EXPECT_EQ(tokens->accessToken, QString::fromUtf8(entry.accessToken));
        EXPECT_EQ(tokens->userID, QString::fromUtf8(entry.userID));
        EXPECT_EQ(tokens->refreshToken, entry.refreshToken);
    }
}
