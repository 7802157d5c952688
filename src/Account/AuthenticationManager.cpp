/*
 * Runs the session as a set of coroutines over one shared state: tokens, user id, user record and
 * a generation number. Browser sign-ins, whether they bring tokens or a code, end in adoptTokens,
 * which changes the state only after the service has confirmed the token. Requests for a token go
 * through validAccessToken, which shares one refresh among callers. Since the state can change or
 * the manager can be destroyed at a co_await, code that touches members afterwards first checks a
 * weak pointer to m_lifetime, and compares the generation where a late result could overwrite a
 * newer session.
 */
#include "Account/AuthenticationManager.h"

#include "Account/AccountServiceConfig.h"
#include "Account/TokenText.h"
#include "Platform/Secrets/SecretServiceStore.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemWallClock.h"

#include <QCoroFuture>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include <cmath>

namespace tessaroy::account {

using platform::logPrivate;
using platform::logPublic;

namespace {

// What a sign-in through each road logs as it starts, succeeds and fails (the reason follows).
struct SignInLines {
    const char* start;
    const char* success;
    const char* failure;
};

SignInLines signInLines(std::optional<SignInProvider> provider)
{
    // The empty case comes first because the next test dereferences the provider.
    if (!provider)
        return {"Starting Browser OAuth sign-in", "Browser sign-in successful", "Browser sign-in failed: "};
    if (*provider == SignInProvider::google)
        return {"Starting Google OAuth sign-in", "Google sign-in successful", "Google sign-in failed: "};
    // Whatever is not Google is logged as Apple, so a further provider needs its own branch here
    // and in signInWithProvider.
    return {"Starting Apple OAuth sign-in", "Apple sign-in successful", "Apple sign-in failed: "};
}

// What the service answers to a session it no longer honours, as opposed to being out of reach.
bool isRefusal(const AuthError& error)
{
    // 400 belongs here because OAuth token endpoints answer a spent or revoked refresh token with
    // it. A 500, or the 0 of a request that got no answer, is no refusal and leaves the session
    // alone.
    return error.statusCode == 400 || error.statusCode == 401 || error.statusCode == 403;
}

const QString sessionEnded = QStringLiteral("Your session has ended. Please sign in again.");

} // namespace

AuthenticationManager::Dependencies AuthenticationManager::Dependencies::production()
{
    // Filled by position, so the order must follow the fields of Dependencies. The session's
    // service name is left out and keeps its default.
    return Dependencies {std::make_shared<platform::SecretServiceStore>(),
        std::make_shared<platform::HttpClient>(), &platform::SystemWallClock::shared(),
        AccountServiceConfig::projectURL(), AccountServiceConfig::anonKey(),
        MakerWebsite::fromBuildSettings(), OAuthHandler::openInSystemBrowser,
        &platform::QtScheduler::shared()};
}

AuthenticationManager::AuthenticationManager()
    : AuthenticationManager(Dependencies::production())
{
}

// A missing scheduler falls back to the shared one; the clock has no such fallback and must be
// given. The website and the browser opener are copied, as both the manager and the OAuth handler
// use them.
AuthenticationManager::AuthenticationManager(Dependencies dependencies)
    : m_clock(dependencies.clock)
    , m_sessionStore(std::move(dependencies.secrets), dependencies.sessionService)
    , m_client(std::move(dependencies.http), dependencies.accountServiceURL, dependencies.accountServiceKey)
    , m_website(dependencies.website)
    , m_openBrowser(dependencies.openBrowser)
    , m_oauthHandler(dependencies.website, dependencies.openBrowser,
          dependencies.scheduler ? *dependencies.scheduler : platform::QtScheduler::shared())
{
    QPromise<void> restored;
    restored.start();
    // The future is stored before the restore starts, so isRestoringSession already has something
    // to ask, even if the restore finishes within the call below.
    m_restored = restored.future();
    restoreSession(std::move(restored));
}

AuthenticationManager::~AuthenticationManager()
{
    // As the first member declared, m_lifetime would be destroyed last. Resetting it here makes
    // the weak pointers expire before the other members go, so a coroutine resumed during their
    // destruction doesn't use them.
    m_lifetime.reset();
}

QCoro::Task<void> AuthenticationManager::waitUntilRestored()
{
    // Waits on a copy in the coroutine's own frame, so the wait doesn't depend on the manager's
    // member staying in place.
    const QFuture<void> restored = m_restored;
    co_await restored;
}

QCoro::Task<void> AuthenticationManager::restoreSession(QPromise<void> restored)
{
    const std::weak_ptr<bool> alive = m_lifetime;
    // Taken before the read starts. If a sign-in raises it from 0 to 1 meanwhile, the stored
    // session is ignored instead of replacing the new one.
    const quint64 generation = m_sessionGeneration;
    const std::optional<SessionData> stored = co_await m_sessionStore.load();
    // A sign-in or sign-out while the store was read is newer than what it holds.
    if (!alive.expired() && stored && generation == m_sessionGeneration) {
        accessToken = stored->accessToken;
        userID = stored->userID;
        m_refreshToken = stored->refreshToken;
        isAuthenticated = true;
        // Not awaited: the stored session counts as restored without waiting for the network. The
        // call may still end the session later, if the service refuses it.
        fetchUserInfo();
    }
    // Reached on every path, with a stored session or without, so those waiting for the restore
    // are released. The promise lives in this coroutine's frame and is usable even after the
    // manager is gone.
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

QCoro::Task<std::expected<void, OAuthError>> AuthenticationManager::signInWithBrowser()
{
    return signInWithProvider(std::nullopt);
}

QCoro::Task<std::expected<void, OAuthError>> AuthenticationManager::signInWithProvider(
    std::optional<SignInProvider> provider)
{
    // Held weakly, so that a waiting sign-in doesn't keep the flag alive and hide the manager's
    // destruction from itself.
    const std::weak_ptr<bool> alive = m_lifetime;
    const SignInLines lines = signInLines(provider);
    m_logger.info("{}", lines.start);
    // Chosen before the await: GCC 12 mishandles a conditional inside co_await.
    auto browserSignIn = !provider            ? &OAuthHandler::signInWithBrowser
        : *provider == SignInProvider::google ? &OAuthHandler::signInWithGoogle
                                              : &OAuthHandler::signInWithApple;
    // Suspends until the handler has an outcome: the redirect passed in by handleAuthCallback, a
    // refusal, a cancellation or a failure of its own.
    auto redirect = co_await (m_oauthHandler.*browserSignIn)();
    if (alive.expired())
        co_return std::unexpected(OAuthError {OAuthError::Kind::userCancelled, {}});
    if (!redirect) {
        m_logger.error("{}{}", lines.failure, logPublic(redirect.error().errorDescription()));
        co_return std::unexpected(redirect.error());
    }
    const auto adopted = co_await adoptRedirect(std::move(*redirect));
    if (alive.expired())
        co_return std::unexpected(OAuthError {OAuthError::Kind::userCancelled, {}});
    if (!adopted) {
        // Callers of a browser sign-in know only OAuthError, so the account error travels on as
        // text; its kind and status code end here.
        const OAuthError refused {OAuthError::Kind::authenticationFailed, adopted.error().errorDescription()};
        m_logger.error("{}{}", lines.failure, logPublic(refused.errorDescription()));
        co_return std::unexpected(refused);
    }
    m_logger.info("{}", lines.success);
    co_return {};
}

QCoro::Task<std::expected<void, AuthError>> AuthenticationManager::adoptRedirect(
    OAuthHandler::Redirect redirect)
{
    // Tokens that came in the redirect go straight to the confirmation. A code must first be
    // exchanged, and the tokens it brings then pass through the same confirmation.
    if (const auto* tokens = std::get_if<OAuthCredentials>(&redirect))
        co_return co_await adoptTokens(tokens->accessToken, tokens->userID, tokens->refreshToken);
    const std::weak_ptr<bool> alive = m_lifetime;
    // The reference stays valid across the await because the redirect was taken by value and lives
    // in the coroutine's frame.
    const auto& code = std::get<AuthorizationCode>(redirect);
    m_logger.info("Exchanging the sign-in code for a session");
    const auto session = co_await m_client.exchangeCode(code.code, code.codeVerifier);
    if (alive.expired())
        co_return std::unexpected(AuthError {AuthError::Kind::signInRefused, {}});
    if (!session)
        co_return std::unexpected(session.error());
    // adoptTokens compares this id with the one in the user record, so without an id there is
    // nothing to confirm against.
    if (!session->userID || session->userID->isEmpty())
        co_return std::unexpected(AuthError {AuthError::Kind::signInRefused,
            QStringLiteral("The account service named no user for the sign-in code")});
    co_return co_await adoptTokens(session->accessToken, *session->userID, session->refreshToken);
}

bool AuthenticationManager::handleAuthCallback(const QUrl& url)
{
    return m_oauthHandler.handleCallback(url);
}

void AuthenticationManager::refuseAuthCallback()
{
    m_oauthHandler.refuse(OAuthError {OAuthError::Kind::invalidCallbackURL, {}});
}

void AuthenticationManager::cancelSignIn()
{
    m_oauthHandler.cancel();
}

bool AuthenticationManager::openSupportPage()
{
    const QUrl url = m_website.supportPage();
    // An invalid address stops here, before the opener is called.
    return url.isValid() && m_openBrowser(url);
}

QCoro::Task<bool> AuthenticationManager::signInWithToken(
    QString token, QString user, std::optional<QString> refresh)
{
    // Only success or failure is passed on; the reason is left to the log line that adoptTokens
    // writes.
    const auto adopted = co_await adoptTokens(std::move(token), std::move(user), std::move(refresh));
    co_return adopted.has_value();
}

// The checks run from cheap to costly: the characters of the tokens, the service's answer, the
// matching user id, then the user's consent to a switch. The session's fields stay untouched until
// all have passed, so a refused sign-in leaves an existing session as it was.
QCoro::Task<std::expected<void, AuthError>> AuthenticationManager::adoptTokens(
    QString token, QString user, std::optional<QString> refresh)
{
    const std::weak_ptr<bool> alive = m_lifetime;
    m_logger.info("Signing in with token for user: {}", logPrivate(user));
    const auto refuse = [this](QString reason, int statusCode = 0) {
        m_logger.error("Refused the sign-in: {}", logPublic(reason));
        return std::unexpected(AuthError {AuthError::Kind::signInRefused, std::move(reason), statusCode});
    };
    // An empty refresh token is let through and later counts as none; validAccessToken treats both
    // alike.
    if (!isTokenText(token) || !isIdText(user) || (refresh && !refresh->isEmpty() && !isTokenText(*refresh)))
        co_return refuse(QStringLiteral("the tokens hold characters no token has"));
    const auto confirmed = co_await m_client.fetchUser(token);
    if (alive.expired())
        co_return std::unexpected(AuthError {AuthError::Kind::signInRefused, {}});
    if (!confirmed) {
        const auto& failure = confirmed.error();
        switch (failure.kind) {
        case AccountServiceClient::UserRecordFailure::Kind::transport:
            m_logger.error("Refused the sign-in: the account service could not be reached: {}",
                logPublic(failure.netError.message));
            // Doesn't use refuse, because an unreachable service has its own kind: the tokens were
            // not judged, and the same sign-in may succeed later.
            co_return std::unexpected(AuthError {AuthError::Kind::networkError, failure.netError.message});
        case AccountServiceClient::UserRecordFailure::Kind::rejected:
            co_return refuse(QStringLiteral("the account service did not accept the token (HTTP %1)")
                                 .arg(failure.statusCode),
                failure.statusCode);
        case AccountServiceClient::UserRecordFailure::Kind::malformed:
            co_return refuse(QStringLiteral("the account service sent no valid user record"));
        }
    }
    // The user id arrives beside the token and proves nothing by itself. If the link names user A
    // but the token's record says B, the sign-in stops here.
    if (confirmed->id != user)
        co_return refuse(QStringLiteral("the token belongs to another user than the link names"));
    // Signing in again as the same user replaces the tokens without asking. For another user, a
    // missing callback counts as a no.
    if (isAuthenticated && userID.get() != user) {
        const bool switching
            = m_confirmAccountSwitch && m_confirmAccountSwitch(currentUser.get(), *confirmed);
        // The callback is outside code and may, for instance, run a dialog's event loop in which
        // the manager is destroyed.
        if (alive.expired())
            co_return std::unexpected(AuthError {AuthError::Kind::signInRefused, {}});
        if (!switching)
            co_return refuse(QStringLiteral("the user kept the account that is signed in"));
    }

    // Raised before the fields change, so that requests still running for the old session find
    // themselves outdated. The kept value also shows, after the save, whether a sign-out or
    // another sign-in has come in between; the user record is then not set.
    const quint64 generation = ++m_sessionGeneration;
    accessToken = token;
    userID = user;
    m_refreshToken = refresh;
    // A wait earned by the previous session's tokens must not hold up the first refresh of this
    // one.
    m_nextRefreshAllowed = {};
    m_refreshBackoff = initialRefreshBackoff;
    sessionEndedMessage = std::nullopt;
    objectWillChange.emit();
    // Set after the token and the user id, so that whoever reacts to it finds both in place.
    isAuthenticated = true;
    m_logger.info("Session state updated");
    // The session already holds in memory by now. A failed save is logged and costs only the
    // restore at the next start.
    co_await saveSession();
    if (alive.expired())
        co_return {};
    m_logger.info("Session saved to keychain");
    // The confirming answer is the user record, so no second request is needed.
    if (generation == m_sessionGeneration)
        currentUser = *confirmed;
    m_logger.info("User info fetched");
    objectWillChange.emit();
    co_return {};
}

QCoro::Task<void> AuthenticationManager::signOut()
{
    // Everything in memory is cleared before the first await, so the caller sees a signed-out
    // state as soon as the call suspends. The raised generation makes a running refresh or user
    // request drop its result.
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

QCoro::Task<void> AuthenticationManager::endRefusedSession(QString message)
{
    m_logger.error("The account service refused the session; signing out");
    // Set before the sign-out, so the message is there when isAuthenticated turns false. signOut
    // leaves it alone; the next adoption clears it.
    sessionEndedMessage = message;
    co_await signOut();
}

QCoro::Task<void> AuthenticationManager::saveSession()
{
    // A sign-out may have emptied the fields already; half a session is not written.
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
    // Taken before the token is checked, so a sign-out during a refresh counts as well. A refresh
    // itself doesn't raise the generation, so a record fetched with the renewed token is still
    // accepted.
    const quint64 generation = m_sessionGeneration;
    const auto valid = co_await validAccessToken();
    if (alive.expired())
        co_return;
    // When the refresh failed, say for lack of a network, the present token is tried anyway. When
    // the refusal ended the session, that token is gone too and the next check returns.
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
        // A session the service no longer knows must not go on showing "Signed In".
        const bool refused = failure.kind == AccountServiceClient::UserRecordFailure::Kind::rejected
            && (failure.statusCode == 401 || failure.statusCode == 403);
        // Only 401 and 403 end the session. A transport failure, a malformed record or a 500
        // leaves the user signed in without a fresh record. The generation check keeps a late
        // refusal of an old token from ending a newer session.
        if (refused && generation == m_sessionGeneration)
            co_await endRefusedSession(sessionEnded);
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
    // One reading of the clock serves all comparisons below, so they agree on what is due.
    const QDateTime now = m_clock->now();
    if (!accessTokenNeedsRefresh(*token, now, leewaySeconds))
        co_return token;
    // With the default leeway of 300 seconds, a token with 100 seconds left gives the error but
    // keeps the session; one already expired also ends it.
    if (!m_refreshToken || m_refreshToken->isEmpty()) {
        // Kept while it still works; once it has expired nothing can renew it.
        if (accessTokenNeedsRefresh(*token, now, 0))
            co_await endRefusedSession(sessionEnded);
        co_return std::unexpected(AuthError {
            AuthError::Kind::sessionRefreshFailed, QStringLiteral("Session expired. Please sign in again.")});
    }
    // During the back-off the caller gets the present token, although it is due. If a refresh is
    // running, the call goes on to refreshSession instead.
    if (m_nextRefreshAllowed.isValid() && now < m_nextRefreshAllowed && !m_refreshInFlight)
        co_return token;
    const RefreshOutcome refreshed = co_await refreshSession(*m_refreshToken);
    if (!refreshed)
        co_return std::unexpected(refreshed.error());
    co_return std::optional<QString>(*refreshed);
}

QCoro::Task<AuthenticationManager::RefreshOutcome> AuthenticationManager::refreshSession(QString refreshToken)
{
    // One request serves every caller of this session: the service spends a refresh token once.
    QFuture<RefreshOutcome> outcome;
    // A request started for an earlier session is not joined, since its outcome belongs to a user
    // who has since signed out or been replaced.
    if (m_refreshInFlight && m_refreshInFlight->generation == m_sessionGeneration) {
        outcome = m_refreshInFlight->outcome;
    } else {
        QPromise<RefreshOutcome> promise;
        promise.start();
        outcome = promise.future();
        // Recorded before the request starts: runRefresh clears this entry when it finishes, and
        // if it finished at once, recording it afterwards would leave a completed flight behind.
        m_refreshInFlight = RefreshFlight {m_sessionGeneration, outcome};
        // Runs detached from the caller that happened to start it; that caller waits on the same
        // future as those who join later.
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
    // The outcome for a manager destroyed or a session changed in the meantime; the branches below
    // replace it when they know better.
    RefreshOutcome outcome = std::unexpected(ended);
    if (!alive.expired()) {
        // Only this session's own entry is removed. After a sign-out and a new sign-in, the entry
        // may already belong to a newer refresh.
        if (m_refreshInFlight && m_refreshInFlight->generation == generation)
            m_refreshInFlight.reset();
        if (!refreshed) {
            // The error reaches the waiting callers in any case. The session ends only on a
            // refusal, so a network failure leaves the tokens in place for another try.
            outcome = std::unexpected(refreshed.error());
            if (isRefusal(refreshed.error()) && generation == m_sessionGeneration)
                co_await endRefusedSession(sessionEnded);
        } else if (generation != m_sessionGeneration) {
            m_logger.info("Dropped a token refresh that finished after the session ended");
        } else {
            // Set before the new token is published, so that a call to validAccessToken made in
            // reaction to it already meets the back-off.
            scheduleNextRefresh(refreshed->accessToken);
            accessToken = refreshed->accessToken;
            // An answer without a new refresh token keeps the old one; overwriting it with nothing
            // would make this the session's last refresh.
            if (refreshed->refreshToken && !refreshed->refreshToken->isEmpty())
                m_refreshToken = refreshed->refreshToken;
            if (refreshed->userID && !refreshed->userID->isEmpty())
                userID = refreshed->userID;
            isAuthenticated = true;
            co_await saveSession();
            // A sign-out while the pair was saved: the signed-out user's token goes nowhere.
            if (alive.expired() || generation != m_sessionGeneration) {
                m_logger.info("Dropped a token refresh that finished after the session ended");
            } else {
                sessionTokenChanged.emit(refreshed->accessToken);
                outcome = refreshed->accessToken;
            }
        }
    }
    // All paths meet here, even after the manager's destruction, so every caller sharing the
    // request gets an outcome. The promise and the outcome are locals, and no member is touched.
    promise.addResult(outcome);
    promise.finish();
}

std::optional<QDateTime> AuthenticationManager::jwtExpirationDate(const QString& token)
{
    return jwtDate(token, "exp");
}

// Takes the second dot-separated part of the token, turns its base64url text into standard base64,
// decodes it and reads one numeric claim from the JSON object inside. Whatever fails on the way
// gives no date.
std::optional<QDateTime> AuthenticationManager::jwtDate(const QString& token, const char* claim)
{
    const QStringList pieces = token.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QString payload = pieces[1];
    // JWTs use the URL alphabet and drop the padding. A payload of 22 characters gets two fill
    // characters, one of 23 gets one; one of 21 would need three, which no valid encoding does.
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
    // The last argument turns exceptions off; text that is not JSON gives a discarded value, which
    // the object check then rejects.
    const auto json = nlohmann::json::parse(decoded.decoded.begin(), decoded.decoded.end(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto exp = json.find(claim);
    if (exp == json.end() || !exp->is_number())
        return std::nullopt;
    const double seconds = exp->get<double>();
    // Beyond this a date in milliseconds no longer fits.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e15)
        return std::nullopt;
    // Fractions survive to the millisecond: 1000.5 seconds become 1000500 milliseconds.
    return QDateTime::fromMSecsSinceEpoch(qRound64(seconds * 1000.0), QTimeZone::utc());
}

bool AuthenticationManager::accessTokenNeedsRefresh(
    const QString& token, const QDateTime& at, double leewaySeconds)
{
    const auto expiry = jwtExpirationDate(token);
    // A token without a readable expiry is used as it is until the service refuses it.
    if (!expiry)
        return false;
    const auto issued = jwtDate(token, "iat");
    // A token that lives 60 seconds gets a leeway of at most 30 instead of 300, so it is not due
    // when just issued. One that lives 3600 keeps the full 300. An issue time at or after the
    // expiry is ignored, as it would give a leeway of zero or less.
    if (issued && *issued < *expiry)
        leewaySeconds = std::min(leewaySeconds, maximumLeewayShare * issued->secsTo(*expiry));
    return *expiry <= at.addMSecs(qRound64(leewaySeconds * 1000.0));
}

void AuthenticationManager::scheduleNextRefresh(const QString& freshToken)
{
    const QDateTime now = m_clock->now();
    // A fresh token that is due at once (a clock far ahead of the service's) must not start a
    // refresh at every call.
    if (accessTokenNeedsRefresh(freshToken, now, defaultLeewaySeconds)) {
        // The present wait is used first and doubled afterwards: 5, 10, 20, 40, 80 and 160
        // seconds, then 300, where the limit cuts 320.
        m_nextRefreshAllowed = now.addSecs(m_refreshBackoff.count());
        m_refreshBackoff = std::min(m_refreshBackoff * 2, maximumRefreshBackoff);
    } else {
        // An invalid date means no wait, and one token that is not yet due resets the series to
        // its start.
        m_nextRefreshAllowed = {};
        m_refreshBackoff = initialRefreshBackoff;
    }
}

} // namespace tessaroy::account
