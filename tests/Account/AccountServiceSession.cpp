/*
 * Plays the browser's part in a sign-in against a local account service: it posts the form over
 * HTTP and reads the link from the redirect. The results feed the tests either as separate tokens,
 * which callbackURL() turns back into a link, or as the redirect link itself. The remaining
 * helpers supply addresses and the dependencies of a manager that talks to the same service.
 */
#include "AccountServiceSession.h"

#include <QUrlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace tessaroy::test {

namespace {

// A request that got no response is tested first, as it has no status to read. A failure is
// recorded without ending the test, and the caller goes on with an empty address, hence with empty
// tokens.
QUrl redirectOf(const httplib::Result& result)
{
    if (!result || result->status != 303) {
        ADD_FAILURE() << "the account service did not sign in";
        return {};
    }
    return QUrl(QString::fromStdString(result->get_header_value("Location")));
}

} // namespace

IssuedTokens signInAtService(
    const AccountServiceProcess& service, const std::string& email, const std::string& displayName)
{
    const QUrlQuery query(redirectOf(service.client()->Post("/sign-in",
        httplib::Params {{"provider", "google"}, {"email", email}, {"display_name", displayName}})));
    return {query.queryItemValue("access_token"), query.queryItemValue("user_id"),
        query.queryItemValue("refresh_token")};
}

QUrl callbackURL(const IssuedTokens& tokens, const QUrl& signInPage)
{
    // The three values are put in by one arg() call, so a "%1" or "%2" inside a token is not
    // replaced in turn.
    QString link = QStringLiteral("tessaroy://auth?access_token=%1&user_id=%2&refresh_token=%3")
                       .arg(tokens.accessToken, tokens.userID, tokens.refreshToken);
    const QUrlQuery page(signInPage);
    if (page.hasQueryItem(QStringLiteral("state")))
        link += QStringLiteral("&state=") + page.queryItemValue(QStringLiteral("state"));
    return QUrl(link);
}

QUrl browserSignIn(const AccountServiceProcess& service, const QUrl& signInPage, const std::string& email,
    const std::string& displayName)
{
    const QUrlQuery page(signInPage);
    const auto item
        = [&page](const char* name) { return page.queryItemValue(QString::fromLatin1(name)).toStdString(); };
    // A page that names no provider signs in with "google". A missing state or challenge is sent
    // as an empty field.
    const std::string provider = page.hasQueryItem(QStringLiteral("provider")) ? item("provider") : "google";
    return redirectOf(service.client()->Post("/sign-in",
        httplib::Params {{"provider", provider}, {"email", email}, {"display_name", displayName},
            {"state", item("state")}, {"code_challenge", item("code_challenge")}}));
}

QUrl serviceURL(const AccountServiceProcess& service)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
}

QUrl withoutBinding(const QUrl& signInPage)
{
    QUrlQuery query(signInPage);
    // Only these three items go; others, such as the provider, stay in the address.
    for (const char* name : {"state", "code_challenge", "code_challenge_method"})
        query.removeAllQueryItems(QString::fromLatin1(name));
    QUrl page = signInPage;
    page.setQuery(query);
    return page;
}

QString sessionService()
{
    // Made once per process: repeated calls give the same name, so managers in one test process
    // share a session item, while processes running at the same time do not.
    static const QString name
        = QStringLiteral("app.tessaroy.test-session.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return name;
}

account::AuthenticationManager::Dependencies managerDependencies(const AccountServiceProcess& service,
    std::shared_ptr<platform::SecretStore> secrets, const platform::WallClock* clock,
    account::OAuthHandler::BrowserOpener openBrowser, platform::Scheduler* scheduler)
{
    // The values follow the member order of Dependencies. The local service stands for both the
    // account service and the website.
    return {std::move(secrets), std::make_shared<platform::HttpClient>(), clock, serviceURL(service),
        QStringLiteral("local-anon-key"), account::MakerWebsite(serviceURL(service)), std::move(openBrowser),
        scheduler, sessionService()};
}

} // namespace tessaroy::test
