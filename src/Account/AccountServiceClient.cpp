/*
 * Talks to an account service over HTTP: it looks up the user behind an access token and obtains
 * session tokens from either a refresh token or a sign-in code. Both token calls build a JSON body
 * and share requestSession(), while the user lookup sends its own request. Every request takes its
 * address from endpoint(), which yields an empty URL when the configured one may not carry tokens,
 * and then nothing is sent. Replies pass through the parsers above the class code, so a body of
 * the wrong shape becomes an error value.
 */
#include "Account/AccountServiceClient.h"

#include "Account/TokenText.h"

#include <QHostAddress>
#include <nlohmann/json.hpp>

namespace tessaroy::account {

namespace {

using nlohmann::json;

// A member that must be a string when present; null counts as absent.
std::expected<std::optional<QString>, bool> optionalString(const json& object, const char* key)
{
    const auto member = object.find(key);
    if (member == object.end() || member->is_null())
        return std::nullopt;
    // The outer error means "wrong type" and an empty inner optional means "absent"; the false
    // inside the error carries no further detail.
    if (!member->is_string())
        return std::unexpected(false);
    return QString::fromStdString(member->get<std::string>());
}

// A string member, absent when it is missing or of another type.
std::optional<QString> stringMember(const json& object, const char* key)
{
    return optionalString(object, key).value_or(std::nullopt);
}

std::optional<TessaroyUser> userFromRecord(const json& record)
{
    if (!record.is_object())
        return std::nullopt;
    const auto id = stringMember(record, "id");
    const auto email = stringMember(record, "email");
    if (!id || !isIdText(*id) || !email)
        return std::nullopt;
    const auto metadata = record.find("user_metadata");
    if (metadata != record.end() && metadata->is_object()) {
        if (const auto displayName = stringMember(*metadata, "display_name"))
            return TessaroyUser {*id, *email, *displayName};
    }
    return TessaroyUser {*id, *email, email->section(u'@', 0, 0)};
}

// Rejects the whole reply if any part is malformed, so a caller never gets half a session. The
// refresh token and user id may be missing, which leaves them as nullopt.
std::optional<AccountServiceClient::RefreshedSession> refreshedSession(const json& body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto accessToken = stringMember(body, "access_token");
    // Not stringMember(): a refresh token of the wrong type has to fail the reply, whereas a
    // missing one is allowed. The check below therefore tests the outer result, not the optional
    // inside it.
    const auto refreshToken = optionalString(body, "refresh_token");
    if (!accessToken || !refreshToken)
        return std::nullopt;
    // An empty access token is adopted as it is; anything else must be token text.
    if ((!accessToken->isEmpty() && !isTokenText(*accessToken))
        || (*refreshToken && !(*refreshToken)->isEmpty() && !isTokenText(**refreshToken)))
        return std::nullopt;
    std::optional<QString> userID;
    const auto user = body.find("user");
    if (user != body.end() && !user->is_null()) {
        if (!user->is_object())
            return std::nullopt;
        const auto id = optionalString(*user, "id");
        if (!id || (*id && !(*id)->isEmpty() && !isIdText(**id)))
            return std::nullopt;
        userID = *id;
    }
    return AccountServiceClient::RefreshedSession {*accessToken, *refreshToken, userID};
}

// Status 0 means that no HTTP error status is behind the failure, as when a successful reply can't
// be parsed.
AuthError refreshFailed(const QString& detail, int statusCode = 0)
{
    return {AuthError::Kind::sessionRefreshFailed, detail, statusCode};
}

platform::NetError unsafeAddress()
{
    platform::NetError error = platform::NetError::of(platform::NetError::Kind::BadUrl);
    error.message = QStringLiteral("The account service address must be https");
    return error;
}

} // namespace

AccountServiceClient::AccountServiceClient(
    std::shared_ptr<platform::HttpClient> http, QUrl projectURL, QString anonKey)
    : m_http(std::move(http))
    , m_projectURL(std::move(projectURL))
    , m_anonKey(std::move(anonKey))
{
}

// Accepts https to any host, and plain http just for this machine: the name localhost or a
// loopback literal such as 127.0.0.1.
bool AccountServiceClient::isSafeForTokens(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    // A host name that is not an IP literal gives a null address; no name is looked up here.
    const QHostAddress address(url.host());
    return url.host() == u"localhost" || (!address.isNull() && address.isLoopback());
}

// Appends to the project URL's own path, so a base path of /base/ with auth/v1/user gives
// /base/auth/v1/user. Callers must test for an empty result before sending.
QUrl AccountServiceClient::endpoint(const QString& path) const
{
    if (!m_projectURL.isValid() || m_projectURL.isRelative() || !isSafeForTokens(m_projectURL))
        return {};
    QUrl url = m_projectURL.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    url.setPath(url.path() + u'/' + path);
    return url;
}

// The failure kind tells the caller what happened: transport when no reply was obtained, rejected
// for a status other than 200, malformed when a 200 reply holds no usable user. A token that fails
// the text check is reported as a 401 without being sent.
QCoro::Task<std::expected<TessaroyUser, AccountServiceClient::UserRecordFailure>>
AccountServiceClient::fetchUser(QString accessToken)
{
    platform::HttpRequest request;
    request.url = endpoint(QStringLiteral("auth/v1/user"));
    if (request.url.isEmpty())
        co_return std::unexpected(UserRecordFailure {UserRecordFailure::Kind::transport, unsafeAddress(), 0});
    // A line break in the token would add headers of its own.
    if (!isTokenText(accessToken))
        co_return std::unexpected(UserRecordFailure {UserRecordFailure::Kind::rejected, {}, 401});
    request.headers.append("Authorization", "Bearer " + accessToken.toUtf8());
    request.headers.append("apikey", m_anonKey.toUtf8());
    // The local copy keeps the HTTP client alive while the coroutine is suspended; no member is
    // read after the await, so the reply can be handled without this object.
    const auto http = m_http;
    const auto response = co_await http->send(std::move(request));
    if (!response)
        co_return std::unexpected(
            UserRecordFailure {UserRecordFailure::Kind::transport, response.error(), 0});
    if (response->statusCode != 200)
        co_return std::unexpected(
            UserRecordFailure {UserRecordFailure::Kind::rejected, {}, response->statusCode});
    const auto body = response->json();
    const auto user = body ? userFromRecord(*body) : std::nullopt;
    if (!user)
        co_return std::unexpected(UserRecordFailure {UserRecordFailure::Kind::malformed, {}, 200});
    co_return *user;
}

QCoro::Task<std::expected<AccountServiceClient::RefreshedSession, AuthError>> AccountServiceClient::refresh(
    QString refreshToken)
{
    return requestSession(QStringLiteral("refresh_token"),
        QByteArray::fromStdString(json {{"refresh_token", refreshToken.toStdString()}}.dump()),
        {QStringLiteral("Unable to build Supabase token refresh URL"),
            QStringLiteral("Invalid Supabase refresh response"), QStringLiteral("refresh")});
}

QCoro::Task<std::expected<AccountServiceClient::RefreshedSession, AuthError>>
AccountServiceClient::exchangeCode(QString code, QString codeVerifier)
{
    return requestSession(QStringLiteral("pkce"),
        QByteArray::fromStdString(
            json {{"auth_code", code.toStdString()}, {"code_verifier", codeVerifier.toStdString()}}.dump()),
        {QStringLiteral("Unable to build account service token code exchange URL"),
            QStringLiteral("Invalid account service code exchange response"),
            QStringLiteral("code exchange")});
}

// The parameters are taken by value so that they live in the coroutine's frame across the await.
// An unusable address, a failed transfer and a refused or unreadable reply give three different
// error kinds; the last is sessionRefreshFailed for a code exchange too, with the wording in texts
// telling the two uses apart.
QCoro::Task<std::expected<AccountServiceClient::RefreshedSession, AuthError>>
AccountServiceClient::requestSession(QString grantType, QByteArray body, SessionRequestTexts texts)
{
    QUrl url = endpoint(QStringLiteral("auth/v1/token"));
    if (url.isEmpty())
        co_return std::unexpected(AuthError {AuthError::Kind::urlGenerationError, texts.unbuildableURL});
    // Just the grant type goes into the query; the tokens and codes travel in the body.
    url.setQuery(QStringLiteral("grant_type=") + grantType);

    platform::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers.append("Content-Type", "application/json");
    request.headers.append("apikey", m_anonKey.toUtf8());
    request.body = std::move(body);
    const auto http = m_http;
    const auto response = co_await http->send(std::move(request));
    if (!response)
        co_return std::unexpected(AuthError {AuthError::Kind::networkError, response.error().message});
    if (!response->isSuccess())
        co_return std::unexpected(refreshFailed(QStringLiteral("Account service %1 returned HTTP %2")
                                                    .arg(texts.purpose)
                                                    .arg(response->statusCode),
            response->statusCode));
    const auto answer = response->json();
    const auto session = answer ? refreshedSession(*answer) : std::nullopt;
    if (!session)
        co_return std::unexpected(refreshFailed(texts.invalidResponse));
    co_return *session;
}

} // namespace tessaroy::account
