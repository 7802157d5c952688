#include "Account/OAuthHandler.h"

#include "Account/QueryItem.h"
#include "Account/RedactedForLogging.h"

#include <QCoroFuture>
#include <QDesktopServices>

namespace tessaroy::account {

using platform::logPublic;

bool OAuthHandler::openInSystemBrowser(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

OAuthHandler::OAuthHandler(MakerWebsite website, BrowserOpener openBrowser)
    : m_website(std::move(website))
    , m_openBrowser(std::move(openBrowser))
{
}

OAuthHandler::~OAuthHandler()
{
    // A sign-in still waiting must end with a result, never with an empty future.
    finishWaiting(std::unexpected(OAuthError {OAuthError::Kind::userCancelled, {}}));
}

QCoro::Task<OAuthHandler::Result> OAuthHandler::signInWithGoogle()
{
    m_logger.info("Starting Google OAuth flow");
    co_return co_await performOAuth(m_website.signInPage(SignInProvider::google));
}

QCoro::Task<OAuthHandler::Result> OAuthHandler::signInWithApple()
{
    m_logger.info("Starting Apple OAuth flow");
    co_return co_await performOAuth(m_website.signInPage(SignInProvider::apple));
}

QCoro::Task<OAuthHandler::Result> OAuthHandler::performOAuth(QUrl url)
{
    if (!url.isValid())
        co_return std::unexpected(OAuthError {OAuthError::Kind::invalidURL, {}});
    finishWaiting(std::unexpected(OAuthError {OAuthError::Kind::userCancelled, {}}));
    QPromise<Result> promise;
    promise.start();
    const QFuture<Result> outcome = promise.future();
    m_waiting.emplace(std::move(promise));
    if (!m_openBrowser(url)) {
        m_logger.error("Failed to start authentication session");
        finishWaiting(std::unexpected(OAuthError {OAuthError::Kind::sessionStartFailed, {}}));
    }
    co_return co_await outcome;
}

bool OAuthHandler::handleCallback(const QUrl& url)
{
    if (!m_waiting || url.scheme() != u"tessaroy")
        return false;
    m_logger.info("Received callback URL: {}", redactedForLogging(url));
    const Result result = parseCallbackURL(url);
    if (result)
        m_logger.info("Successfully parsed OAuth callback");
    else
        m_logger.error("Failed to parse callback URL: {}", result.error().errorDescription());
    finishWaiting(result);
    return true;
}

void OAuthHandler::cancel()
{
    if (!m_waiting)
        return;
    const OAuthError cancelled {OAuthError::Kind::userCancelled, {}};
    m_logger.error("OAuth error: {}", logPublic(cancelled.errorDescription()));
    finishWaiting(std::unexpected(cancelled));
}

void OAuthHandler::finishWaiting(const Result& result)
{
    if (!m_waiting)
        return;
    QPromise<Result> promise = std::move(*m_waiting);
    m_waiting.reset();
    promise.addResult(result);
    promise.finish();
}

OAuthHandler::Result OAuthHandler::parseCallbackURL(const QUrl& url)
{
    if (!url.isValid() || !url.hasQuery())
        return std::unexpected(OAuthError {OAuthError::Kind::invalidCallbackURL, {}});
    std::optional<QString> accessToken;
    std::optional<QString> userID;
    std::optional<QString> refreshToken;
    for (const QueryItem& item : QueryItem::split(url.query(QUrl::FullyEncoded))) {
        const QString name = item.name();
        if (name == u"access_token")
            accessToken = item.value();
        else if (name == u"user_id")
            userID = item.value();
        else if (name == u"refresh_token")
            refreshToken = item.value();
    }
    if (!accessToken || accessToken->isEmpty() || !userID || userID->isEmpty())
        return std::unexpected(OAuthError {OAuthError::Kind::missingCredentials, {}});
    return OAuthCredentials {*accessToken, *userID, refreshToken};
}

} // namespace tessaroy::account
