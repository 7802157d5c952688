// The browser sign-in: opens the maker's sign-in page (for one identity provider, or the plain
// browser road) in the user's browser and waits until the page's redirect to the "tessaroy"
// scheme comes back through the application's deep-link entry, which hands it to
// handleCallback(). Each sign-in is bound to its link by a fresh random "state" and a PKCE
// challenge carried by the page address; a link that does not return the state is refused, and a
// wait ends after a time limit. A browser gives no cancel signal, so the sign-in screen ends a
// wait with cancel(). Only the latest sign-in waits: a new one ends the one before as cancelled.
// Neither stores nor checks the tokens.
//
// One per AuthenticationManager, which owns it; main thread only.
#pragma once

#include "Account/AuthorizationCode.h"
#include "Account/MakerWebsite.h"
#include "Account/OAuthCredentials.h"
#include "Account/OAuthError.h"
#include "Account/SignInBinding.h"
#include "Platform/Log/Logger.h"
#include "Platform/Time/Scheduler.h"

#include <QCoroTask>
#include <QObject>
#include <QPromise>
#include <QUrl>
#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <variant>

namespace tessaroy::account {

class OAuthHandler : public QObject {
    Q_OBJECT
public:
    // What a link brings back: tokens, or a code to exchange with the sign-in's verifier.
    using Redirect = std::variant<OAuthCredentials, AuthorizationCode>;
    using Result = std::expected<Redirect, OAuthError>;
    // Opens a web address in the user's browser; false when it could not.
    using BrowserOpener = std::function<bool(const QUrl&)>;

    static constexpr std::chrono::minutes signInTimeLimit {10};

    static bool openInSystemBrowser(const QUrl& url);

    // `scheduler` times the wait and must outlive the handler.
    OAuthHandler(MakerWebsite website, BrowserOpener openBrowser, platform::Scheduler& scheduler);
    ~OAuthHandler() override;

    QCoro::Task<Result> signInWithGoogle();
    QCoro::Task<Result> signInWithApple();
    QCoro::Task<Result> signInWithBrowser();

    // Takes a "tessaroy" URL while a sign-in waits and ends that sign-in with what it carries, or
    // with the refusal when its state is not the sign-in's; false (and nothing happens) when no
    // sign-in waits or the URL is of another scheme.
    bool handleCallback(const QUrl& url);
    // Ends a waiting sign-in with `error` (a link that was no sign-in link at all).
    void refuse(const OAuthError& error);
    // Ends a waiting sign-in as cancelled by the user.
    void cancel();
    bool isWaitingForCallback() const { return m_waiting.has_value(); }

    // The tokens or the code of a link, its "state" not checked. An item is taken only when its
    // text can be a token or an id.
    static Result parseCallbackURL(const QUrl& url);

private:
    struct Waiting {
        QPromise<Result> promise;
        SignInBinding binding;
        platform::TimerHandle timeLimit;
    };

    QCoro::Task<Result> performOAuth(QUrl url);
    void finishWaiting(const Result& result);

    platform::Logger m_logger {"app.tessaroy", "OAuth"};
    MakerWebsite m_website;
    BrowserOpener m_openBrowser;
    platform::Scheduler& m_scheduler;
    std::optional<Waiting> m_waiting;
};

} // namespace tessaroy::account
