/*
 * Checks a link's scheme, then its host, before handing it to the browser callback's parser, and
 * turns each refusal into one line of text.
 */
#include "App/AuthDeepLink.h"

namespace tessaroy::app {

std::expected<account::OAuthHandler::Redirect, QString> parseAuthDeepLink(const QUrl& url)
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
    if (credentials)
        return *credentials;
    // Only absent credentials get a message of their own; every other parse error shares the
    // general one.
    if (credentials.error().kind == account::OAuthError::Kind::missingCredentials)
        return std::unexpected(QStringLiteral("Missing access_token or user_id in deep link"));
    return std::unexpected(QStringLiteral("Failed to parse deep link URL"));
}

bool isAuthDeepLinkAddress(const QUrl& url)
{
    return url.scheme() == u"tessaroy" && url.host() == u"auth";
}

} // namespace tessaroy::app
