#include "AccountServiceSession.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaroy::test {

IssuedTokens signInAtService(
    const AccountServiceProcess& service, const std::string& email, const std::string& displayName)
{
    const auto result = service.client()->Post("/sign-in",
        httplib::Params {{"provider", "google"}, {"email", email}, {"display_name", displayName}});
    if (!result || result->status != 303) {
        ADD_FAILURE() << "the account service did not sign in";
        return {};
    }
    const QUrlQuery query(QUrl(QString::fromStdString(result->get_header_value("Location"))));
    return {query.queryItemValue("access_token"), query.queryItemValue("user_id"),
        query.queryItemValue("refresh_token")};
}

QUrl callbackURL(const IssuedTokens& tokens)
{
    return QUrl(QStringLiteral("tessaroy://auth?access_token=%1&user_id=%2&refresh_token=%3")
                    .arg(tokens.accessToken, tokens.userID, tokens.refreshToken));
}

QUrl serviceURL(const AccountServiceProcess& service)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
}

account::AuthenticationManager::Dependencies managerDependencies(const AccountServiceProcess& service,
    std::shared_ptr<platform::SecretStore> secrets, const platform::WallClock* clock,
    account::OAuthHandler::BrowserOpener openBrowser)
{
    return {std::move(secrets), std::make_shared<platform::HttpClient>(), clock, serviceURL(service),
        QStringLiteral("local-anon-key"), account::MakerWebsite(serviceURL(service)), std::move(openBrowser)};
}

} // namespace tessaroy::test
