// The browser sign-in: opens the maker's sign-in page for one identity provider in the user's
// browser and waits until the page's redirect to the "tessaroy" scheme comes back through the
// application's deep-link entry, which hands it to handleCallback(). A browser gives no cancel
// signal, so the sign-in screen ends a wait with cancel(). Only the latest sign-in waits: a new
// one ends the one before as cancelled. Neither stores nor checks the tokens.
//
// One per AuthenticationManager, which owns it; main thread only.
#pragma once

#include "Account/MakerWebsite.h"
#include "Account/OAuthCredentials.h"
#include "Account/OAuthError.h"
#include "Platform/Log/Logger.h"

#include <QCoroTask>
#include <QObject>
#include <QPromise>
#include <QUrl>
#include <expected>
#include <functional>
#include <optional>

namespace tessaroy::account {

class OAuthHandler : public QObject {
    Q_OBJECT
public:
    using Result = std::expected<OAuthCredentials, OAuthError>;
    // Opens a web address in the user's browser; false when it could not.
    using BrowserOpener = std::function<bool(const QUrl&)>;

    static bool openInSystemBrowser(const QUrl& url);

    explicit OAuthHandler(MakerWebsite website, BrowserOpener openBrowser = openInSystemBrowser);
    ~OAuthHandler() override;

    QCoro::Task<Result> signInWithGoogle();
    QCoro::Task<Result> signInWithApple();

    // Takes a "tessaroy" URL while a sign-in waits and ends that sign-in with what it carries;
    // false (and nothing happens) when no sign-in waits or the URL is of another scheme.
    bool handleCallback(const QUrl& url);
    // Ends a waiting sign-in as cancelled by the user.
    void cancel();
    bool isWaitingForCallback() const { return m_waiting.has_value(); }

    static Result parseCallbackURL(const QUrl& url);

private:
    QCoro::Task<Result> performOAuth(QUrl url);
    void finishWaiting(const Result& result);

    platform::Logger m_logger {"app.tessaroy", "OAuth"};
    MakerWebsite m_website;
    BrowserOpener m_openBrowser;
    std::optional<QPromise<Result>> m_waiting;
};

} // namespace tessaroy::account
