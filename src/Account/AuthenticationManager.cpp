#include "Account/AuthenticationManager.h"

#include "Account/AccountServiceConfig.h"
#include "Platform/Secrets/SecretServiceStore.h"
#include "Platform/Time/SystemWallClock.h"

#include <QCoroFuture>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include <cmath>

namespace tessaroy::account {

using platform::logPrivate;
using platform::logPublic;

namespace {

QString providerName(SignInProvider provider)
{
    return provider == SignInProvider::google ? QStringLiteral("Google") : QStringLiteral("Apple");
}

} // namespace

AuthenticationManager::Dependencies AuthenticationManager::Dependencies::production()
{
    return Dependencies {std::make_shared<platform::SecretServiceStore>(),
        std::make_shared<platform::HttpClient>(), &platform::SystemWallClock::shared(),
        AccountServiceConfig::projectURL(), AccountServiceConfig::anonKey(),
        MakerWebsite::fromBuildSettings(), OAuthHandler::openInSystemBrowser};
}

AuthenticationManager::AuthenticationManager()
    : AuthenticationManager(Dependencies::production())
{
}

AuthenticationManager::AuthenticationManager(Dependencies dependencies)
    : m_clock(dependencies.clock)
    , m_sessionStore(std::move(dependencies.secrets))
    , m_client(std::move(dependencies.http), dependencies.accountServiceURL, dependencies.accountServiceKey)
    , m_website(dependencies.website)
    , m_openBrowser(dependencies.openBrowser)
    , m_oauthHandler(dependencies.website, dependencies.openBrowser)
{
    QPromise<void> restored;
    restored.start();
    m_restored = restored.future();
    restoreSession(std::move(restored));
}

AuthenticationManager::~AuthenticationManager()
{
    m_lifetime.reset();
}

QCoro::Task<void> AuthenticationManager::waitUntilRestored()
{
    const QFuture<void> restored = m_restored;
    co_await restored;
}

QCoro::Task<void> AuthenticationManager::restoreSession(QPromise<void> restored)
{
    const std::weak_ptr<bool> alive = m_lifetime;
    const quint64 generation = m_sessionGeneration;
    const std::optional<SessionData> stored = co_await m_sessionStore.load();
    // A sign-in or sign-out while the store was read is newer than what it holds.
    if (!alive.expired() && stored && generation == m_sessionGeneration) {
        accessToken = stored->accessToken;
        userID = stored->userID;
        m_refreshToken = stored->refreshToken;
        isAuthenticated = true;
        fetchUserInfo();
    }
    restored.finish();
}

QCoro::Task<std::expected<void, OAuthError>> AuthenticationManager::signInWithGoogle()
{
    return signInWithProvider(SignInProvider::google);
}

QCoro::Task<std::expected<void, OAuthError>> AuthenticationManager::signInWithApple()
{
    return signInWithProvider(SignInProvider::apple);
}

QCoro::Task<std::expected<void, OAuthError>> AuthenticationManager::signInWithProvider(
    SignInProvider provider)
{
    const std::weak_ptr<bool> alive = m_lifetime;
    const QString name = providerName(provider);
    m_logger.info("Starting {} OAuth sign-in", logPublic(name));
    // Chosen before the await: GCC 12 mishandles a conditional inside co_await.
    auto browserSignIn = provider == SignInProvider::google ? &OAuthHandler::signInWithGoogle
                                                            : &OAuthHandler::signInWithApple;
    const auto credentials = co_await (m_oauthHandler.*browserSignIn)();
    if (alive.expired())
        co_return std::unexpected(OAuthError {OAuthError::Kind::userCancelled, {}});
    if (!credentials) {
        m_logger.error(
            "{} sign-in failed: {}", logPublic(name), logPublic(credentials.error().errorDescription()));
        co_return std::unexpected(credentials.error());
    }
    const bool adopted
        = co_await signInWithToken(credentials->accessToken, credentials->userID, credentials->refreshToken);
    if (alive.expired())
        co_return std::unexpected(OAuthError {OAuthError::Kind::userCancelled, {}});
    if (!adopted) {
        const OAuthError refused {OAuthError::Kind::authenticationFailed,
            QStringLiteral("The account service did not confirm the sign-in")};
        m_logger.error("{} sign-in failed: {}", logPublic(name), logPublic(refused.errorDescription()));
        co_return std::unexpected(refused);
    }
    m_logger.info("{} sign-in successful", logPublic(name));
    co_return {};
}

bool AuthenticationManager::handleAuthCallback(const QUrl& url)
{
    return m_oauthHandler.handleCallback(url);
}

void AuthenticationManager::cancelSignIn()
{
    m_oauthHandler.cancel();
}

bool AuthenticationManager::openBrowserSignIn()
{
    return openInBrowser(m_website.signInPage());
}

bool AuthenticationManager::openSupportPage()
{
    return openInBrowser(m_website.supportPage());
}

bool AuthenticationManager::openInBrowser(const QUrl& url)
{
    return url.isValid() && m_openBrowser(url);
}

QCoro::Task<bool> AuthenticationManager::signInWithToken(
    QString token, QString user, std::optional<QString> refresh)
{
    const std::weak_ptr<bool> alive = m_lifetime;
    m_logger.info("Signing in with token for user: {}", logPrivate(user));
    const auto confirmed = co_await m_client.fetchUser(token);
    if (alive.expired())
        co_return false;
    if (!confirmed) {
        const auto& failure = confirmed.error();
        switch (failure.kind) {
        case AccountServiceClient::UserRecordFailure::Kind::transport:
            m_logger.error("Refused the sign-in: the account service could not be reached: {}",
                logPublic(failure.netError.message));
            break;
        case AccountServiceClient::UserRecordFailure::Kind::rejected:
            m_logger.error("Refused the sign-in: the account service did not accept the token (HTTP {})",
                failure.statusCode);
            break;
        case AccountServiceClient::UserRecordFailure::Kind::malformed:
            m_logger.error("Refused the sign-in: the account service sent no valid user record");
            break;
        }
        co_return false;
    }
    if (confirmed->id != user) {
        m_logger.error("Refused the sign-in: the token belongs to another user than the link names");
        co_return false;
    }

    const quint64 generation = ++m_sessionGeneration;
    accessToken = token;
    userID = user;
    m_refreshToken = refresh;
    objectWillChange.emit();
    isAuthenticated = true;
    m_logger.info("Session state updated");
    co_await saveSession();
    if (alive.expired())
        co_return true;
    m_logger.info("Session saved to keychain");
    // The confirming answer is the user record, so no second request is needed.
    if (generation == m_sessionGeneration)
        currentUser = *confirmed;
    m_logger.info("User info fetched");
    objectWillChange.emit();
    co_return true;
}

QCoro::Task<void> AuthenticationManager::signOut()
{
    ++m_sessionGeneration;
    isAuthenticated = false;
    accessToken = std::nullopt;
    userID = std::nullopt;
    m_refreshToken.reset();
    currentUser = std::nullopt;
    sessionTokenChanged.emit(std::nullopt);
    const std::weak_ptr<bool> alive = m_lifetime;
    const auto cleared = co_await m_sessionStore.clear();
    // A record that survives would sign the user in again at the next start.
    if (!cleared && !alive.expired())
        m_logger.error("Failed to remove session from keychain: {}", cleared.error().statusCode());
}

QCoro::Task<void> AuthenticationManager::saveSession()
{
    if (!accessToken.get() || !userID.get())
        co_return;
    const std::weak_ptr<bool> alive = m_lifetime;
    // Named rather than braced in the call: GCC 12 destroys an aggregate temporary inside
    // co_await twice.
    SessionData session {*accessToken.get(), *userID.get(), m_refreshToken};
    const auto saved = co_await m_sessionStore.save(std::move(session));
    if (!saved && !alive.expired())
        m_logger.error("Failed to save session to keychain: {}", saved.error().statusCode());
}

QCoro::Task<void> AuthenticationManager::fetchUserInfo()
{
    const std::weak_ptr<bool> alive = m_lifetime;
    const quint64 generation = m_sessionGeneration;
    const auto valid = co_await validAccessToken();
    if (alive.expired())
        co_return;
    const std::optional<QString> token = valid && *valid ? *valid : accessToken.get();
    if (!token)
        co_return;
    const auto user = co_await m_client.fetchUser(*token);
    if (alive.expired())
        co_return;
    if (!user) {
        const auto& failure = user.error();
        if (failure.kind == AccountServiceClient::UserRecordFailure::Kind::transport)
            m_logger.error("Error fetching user info: {}", logPublic(failure.netError.message));
        else if (failure.kind == AccountServiceClient::UserRecordFailure::Kind::rejected)
            m_logger.error("Failed to fetch user info: invalid response");
        co_return;
    }
    if (generation != m_sessionGeneration) {
        m_logger.info("Dropped a user record that arrived after the session changed");
        co_return;
    }
    currentUser = *user;
}

QCoro::Task<std::expected<std::optional<QString>, AuthError>> AuthenticationManager::validAccessToken(
    double leewaySeconds)
{
    const std::optional<QString> token = accessToken.get();
    if (!token)
        co_return std::nullopt;
    if (!accessTokenNeedsRefresh(*token, m_clock->now(), leewaySeconds))
        co_return token;
    if (!m_refreshToken || m_refreshToken->isEmpty())
        co_return std::unexpected(AuthError {
            AuthError::Kind::sessionRefreshFailed, QStringLiteral("Session expired. Please sign in again.")});
    const RefreshOutcome refreshed = co_await refreshSession(*m_refreshToken);
    if (!refreshed)
        co_return std::unexpected(refreshed.error());
    co_return std::optional<QString>(*refreshed);
}

QCoro::Task<AuthenticationManager::RefreshOutcome> AuthenticationManager::refreshSession(QString refreshToken)
{
    // One request serves every caller of this session: the service spends a refresh token once.
    QFuture<RefreshOutcome> outcome;
    if (m_refreshInFlight && m_refreshInFlight->generation == m_sessionGeneration) {
        outcome = m_refreshInFlight->outcome;
    } else {
        QPromise<RefreshOutcome> promise;
        promise.start();
        outcome = promise.future();
        m_refreshInFlight = RefreshFlight {m_sessionGeneration, outcome};
        runRefresh(std::move(promise), std::move(refreshToken));
    }
    co_return co_await outcome;
}

QCoro::Task<void> AuthenticationManager::runRefresh(QPromise<RefreshOutcome> promise, QString refreshToken)
{
    const std::weak_ptr<bool> alive = m_lifetime;
    const quint64 generation = m_sessionGeneration;
    const auto refreshed = co_await m_client.refresh(std::move(refreshToken));
    const AuthError ended {AuthError::Kind::sessionRefreshFailed,
        QStringLiteral("The session ended before the refresh finished")};
    RefreshOutcome outcome = std::unexpected(ended);
    if (!alive.expired()) {
        if (m_refreshInFlight && m_refreshInFlight->generation == generation)
            m_refreshInFlight.reset();
        if (!refreshed) {
            outcome = std::unexpected(refreshed.error());
        } else if (generation != m_sessionGeneration) {
            m_logger.info("Dropped a token refresh that finished after the session ended");
        } else {
            accessToken = refreshed->accessToken;
            if (refreshed->refreshToken && !refreshed->refreshToken->isEmpty())
                m_refreshToken = refreshed->refreshToken;
            if (refreshed->userID && !refreshed->userID->isEmpty())
                userID = refreshed->userID;
            isAuthenticated = true;
            co_await saveSession();
            if (!alive.expired())
                sessionTokenChanged.emit(refreshed->accessToken);
            outcome = refreshed->accessToken;
        }
    }
    promise.addResult(outcome);
    promise.finish();
}

std::optional<QDateTime> AuthenticationManager::jwtExpirationDate(const QString& token)
{
    const QStringList pieces = token.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QString payload = pieces[1];
    payload.replace(u'-', u'+').replace(u'_', u'/');
    while (payload.size() % 4 != 0)
        payload.append(u'=');
    // Standard base64 never needs more than two fill characters.
    if (payload.endsWith(QStringLiteral("===")))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        payload.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const auto json = nlohmann::json::parse(decoded.decoded.begin(), decoded.decoded.end(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto exp = json.find("exp");
    if (exp == json.end() || !exp->is_number())
        return std::nullopt;
    const double seconds = exp->get<double>();
    // Beyond this a date in milliseconds no longer fits.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e15)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qRound64(seconds * 1000.0), QTimeZone::utc());
}

bool AuthenticationManager::accessTokenNeedsRefresh(
    const QString& token, const QDateTime& at, double leewaySeconds)
{
    const auto expiry = jwtExpirationDate(token);
    return expiry && *expiry <= at.addMSecs(qRound64(leewaySeconds * 1000.0));
}

} // namespace tessaroy::account
