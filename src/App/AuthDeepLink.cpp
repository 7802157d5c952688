#include "App/AuthDeepLink.h"

#include "Account/CredentialText.h"
#include "Account/OAuthHandler.h"

namespace tessaroy::app {

std::expected<account::OAuthCredentials, QString> parseAuthDeepLink(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (scheme != u"tessaroy")
        return std::unexpected(
            QStringLiteral("Invalid URL scheme: %1").arg(scheme.isEmpty() ? QStringLiteral("none") : scheme));
    const QString host = url.host();
    if (host != u"auth")
        return std::unexpected(
            QStringLiteral("Unknown deep link host: %1").arg(host.isEmpty() ? QStringLiteral("none") : host));
    // The query walk (last occurrence wins, an item without "=" clears) is the browser callback's.
    const auto credentials = account::OAuthHandler::parseCallbackURL(url);
    if (credentials) {
        // An empty refresh token stands for none; any other must be credential text too.
        const QString refresh = credentials->refreshToken.value_or(QString());
        if (!account::isCredentialText(credentials->accessToken)
            || !account::isCredentialText(credentials->userID)
            || (!refresh.isEmpty() && !account::isCredentialText(refresh)))
            return std::unexpected(QStringLiteral("Invalid characters in deep link credentials"));
        return *credentials;
    }
    if (credentials.error().kind == account::OAuthError::Kind::missingCredentials)
        return std::unexpected(QStringLiteral("Missing access_token or user_id in deep link"));
    return std::unexpected(QStringLiteral("Failed to parse deep link URL"));
}

} // namespace tessaroy::app
