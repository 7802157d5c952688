// The user's sign-in session for the whole process: whether the user is signed in, the access
// token, the user id, the user's record and, privately, the refresh token. It keeps the session in
// the secret store, restores it when created, adopts new sessions only from a browser sign-in that
// it started (the link that ends it comes through the deep-link entry) once the account service
// confirms their tokens, refreshes the access token on demand and ends the session at sign-out,
// or when the service refuses it.
//
// The application creates one and hands it to its views; views only read the published members
// and call the operations. Main thread only. Operations that finish after a sign-out (a refresh,
// a user record) are dropped rather than written back.
#pragma once

#include "Account/AccountServiceClient.h"
#include "Account/AuthError.h"
#include "Account/KeychainSessionStore.h"
#include "Account/MakerWebsite.h"
#include "Account/OAuthError.h"
#include "Account/OAuthHandler.h"
#include "Account/TessaroyUser.h"
#include "Platform/Log/Logger.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Secrets/SecretStore.h"
#include "Platform/Time/WallClock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::account {

class AuthenticationManager : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<platform::SecretStore> secrets;
        std::shared_ptr<platform::HttpClient> http;
        // Tells when an access token is due; must outlive the manager.
        const platform::WallClock* clock = nullptr;
        QUrl accountServiceURL;
        QString accountServiceKey;
        MakerWebsite website;
        OAuthHandler::BrowserOpener openBrowser;
        // Times a waiting browser sign-in; the application's scheduler when none is given.
        platform::Scheduler* scheduler = nullptr;
        // The secret store's service name of the session item.
        QString sessionService = QString::fromLatin1(KeychainSessionStore::service);

        // The Secret Service, the build settings, the system clock and the system browser.
        static Dependencies production();
    };

    static constexpr double defaultLeewaySeconds = 300;
    // The leeway never exceeds this share of a token's lifetime, so a fresh token is never due.
    static constexpr double maximumLeewayShare = 0.5;
    // Asked before a sign-in replaces the signed-in account with another one; true switches.
    using AccountSwitchConfirmation
        = std::function<bool(const std::optional<TessaroyUser>& signedIn, const TessaroyUser& incoming)>;

    AuthenticationManager();
    explicit AuthenticationManager(Dependencies dependencies);
    ~AuthenticationManager() override;

    // Assigned only by the manager.
    platform::Published<bool> isAuthenticated {this, false};
    platform::Published<std::optional<QString>> accessToken {this};
    platform::Published<std::optional<QString>> userID {this};
    platform::Published<std::optional<TessaroyUser>> currentUser {this};
    // Why the session ended without the user signing out (the service refused it); cleared by the
    // next sign-in.
    platform::Published<std::optional<QString>> sessionEndedMessage {this};

    // The bearer token for funnel events: the new token after a refresh, none at sign-out.
    platform::Signal<std::optional<QString>> sessionTokenChanged;

    // Construction starts reading the stored session; the first root waits for it, so a user with
    // a stored session never sees the sign-in screen flash by.
    bool isRestoringSession() const { return !m_restored.isFinished(); }
    QCoro::Task<void> waitUntilRestored();

    // Browser sign-in with a provider; the session is adopted before it returns.
    QCoro::Task<std::expected<void, OAuthError>> signInWithGoogle();
    QCoro::Task<std::expected<void, OAuthError>> signInWithApple();
    // The browser road: the maker's sign-in page without a provider.
    QCoro::Task<std::expected<void, OAuthError>> signInWithBrowser();
    // The redirect of a browser sign-in, arriving through the deep-link entry. True when a sign-in
    // was waiting and took the URL; the caller then handles it no further.
    bool handleAuthCallback(const QUrl& url);
    // Ends a waiting browser sign-in with the refusal of a link that was no sign-in link.
    void refuseAuthCallback();
    bool isWaitingForBrowser() const { return m_oauthHandler.isWaitingForCallback(); }
    // Ends a waiting browser sign-in as cancelled by the user.
    void cancelSignIn();
    // False when the address cannot be formed or no browser opened.
    bool openSupportPage();
    // Without one, a sign-in never replaces a signed-in account with another.
    void setAccountSwitchConfirmation(AccountSwitchConfirmation confirm) { m_confirmAccountSwitch = confirm; }

    // Adopts tokens, but only once the account service answers for the access token with the same
    // user id, and only after the user agreed when another account is signed in. Saves the
    // session and takes the user record from that answer. False, with a log line saying why, when
    // the tokens were refused.
    QCoro::Task<bool> signInWithToken(QString token, QString user, std::optional<QString> refresh);
    // Forgets the session, clears the funnel token, removes the stored session. Never fails.
    QCoro::Task<void> signOut();

    // The access token, refreshed first when it expires within the leeway; none when signed out.
    // Calls that overlap share one refresh request, and refreshes that bring a token that is due
    // at once back off. A refresh the service refuses ends the session.
    QCoro::Task<std::expected<std::optional<QString>, AuthError>> validAccessToken(
        double leewaySeconds = defaultLeewaySeconds);

    // The "exp" of a token's payload; none when it cannot be read. The signature is not checked.
    static std::optional<QDateTime> jwtExpirationDate(const QString& token);
    // True when the expiry is at or before `at` plus the leeway, the leeway cut to its share of
    // the lifetime ("exp" less "iat") when the token gives one; a token without expiry never is.
    static bool accessTokenNeedsRefresh(const QString& token, const QDateTime& at, double leewaySeconds);

private:
    using RefreshOutcome = std::expected<QString, AuthError>;
    struct RefreshFlight {
        quint64 generation;
        QFuture<RefreshOutcome> outcome;
    };

    QCoro::Task<void> restoreSession(QPromise<void> restored);
    // Without a provider, the browser road.
    QCoro::Task<std::expected<void, OAuthError>> signInWithProvider(std::optional<SignInProvider> provider);
    QCoro::Task<std::expected<void, AuthError>> adoptTokens(
        QString token, QString user, std::optional<QString> refresh);
    QCoro::Task<std::expected<void, AuthError>> adoptRedirect(OAuthHandler::Redirect redirect);
    // Signs out with `message` for the sign-in screen.
    QCoro::Task<void> endRefusedSession(QString message);
    QCoro::Task<void> fetchUserInfo();
    QCoro::Task<RefreshOutcome> refreshSession(QString refreshToken);
    QCoro::Task<void> runRefresh(QPromise<RefreshOutcome> promise, QString refreshToken);
    QCoro::Task<void> saveSession();
    // Sets when the next refresh may start, from the token the last one brought.
    void scheduleNextRefresh(const QString& freshToken);
    // A numeric date claim of a token's payload, seconds since 1970.
    static std::optional<QDateTime> jwtDate(const QString& token, const char* claim);

    // Reset first in the destructor: coroutines that resume later see it gone and stop.
    std::shared_ptr<bool> m_lifetime = std::make_shared<bool>(true);
    platform::Logger m_logger {"app.tessaroy", "Auth"};
    const platform::WallClock* m_clock;
    KeychainSessionStore m_sessionStore;
    AccountServiceClient m_client;
    MakerWebsite m_website;
    OAuthHandler::BrowserOpener m_openBrowser;
    OAuthHandler m_oauthHandler;
    AccountSwitchConfirmation m_confirmAccountSwitch;
    std::optional<QString> m_refreshToken;
    // No refresh before this time; the wait doubles while refreshes bring tokens already due.
    QDateTime m_nextRefreshAllowed;
    std::chrono::seconds m_refreshBackoff = initialRefreshBackoff;
    static constexpr std::chrono::seconds initialRefreshBackoff {5};
    static constexpr std::chrono::seconds maximumRefreshBackoff {300};
    // Changes at every adoption and sign-out; a result of an older session is dropped.
    quint64 m_sessionGeneration = 0;
    std::optional<RefreshFlight> m_refreshInFlight;
    QFuture<void> m_restored;
};

} // namespace tessaroy::account
