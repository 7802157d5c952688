/*
 * Turns a browser round trip into one awaited result. performOAuth() stores a promise, a fresh
 * binding and a timer in m_waiting, opens the page and suspends on the promise's future. The
 * redirect, a refusal, a cancel, the time limit, a newer sign-in or the destructor then delivers
 * the result through finishWaiting(), which empties m_waiting, so the first of them to come
 * decides. A link is checked against the stored state before its items are parsed.
 */
#include "Account/OAuthHandler.h"

#include "Account/QueryItem.h"
#include "Account/RedactedForLogging.h"
#include "Account/TokenText.h"

#include <QCoroFuture>
#include <QDesktopServices>

namespace tessaroy::account {

using platform::logPublic;

namespace {

OAuthHandler::Result failure(OAuthError::Kind kind)
{
    return std::unexpected(OAuthError {kind, {}});
}

} // namespace

bool OAuthHandler::openInSystemBrowser(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

OAuthHandler::OAuthHandler(MakerWebsite website, BrowserOpener openBrowser, platform::Scheduler& scheduler)
    : m_website(std::move(website))
    , m_openBrowser(std::move(openBrowser))
    , m_scheduler(scheduler)
{
}

OAuthHandler::~OAuthHandler()
{
    // A sign-in still waiting must end with a result, never with an empty future.
    finishWaiting(failure(OAuthError::Kind::userCancelled));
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

QCoro::Task<OAuthHandler::Result> OAuthHandler::signInWithBrowser()
{
    m_logger.info("Starting browser sign-in");
    co_return co_await performOAuth(m_website.signInPage());
}

QCoro::Task<OAuthHandler::Result> OAuthHandler::performOAuth(QUrl url)
{
    // Comes before the older sign-in is ended: an unusable page address fails this call alone and
    // leaves a waiting one as it was.
    if (!url.isValid())
        co_return failure(OAuthError::Kind::invalidURL);
    finishWaiting(failure(OAuthError::Kind::userCancelled));
    QPromise<Result> promise;
    promise.start();
    // Taken before the promise moves into m_waiting. After the await below nothing touches the
    // handler, because its destructor may be what supplied the result.
    const QFuture<Result> outcome = promise.future();
    const SignInBinding binding = SignInBinding::fresh();
    // Stored before the browser is opened, so that a redirect or a failed opening finds a sign-in
    // to end.
    m_waiting.emplace(Waiting {std::move(promise), binding, m_scheduler.scheduleOnce(signInTimeLimit, [this] {
                                   m_logger.error("No sign-in link came back in time");
                                   finishWaiting(failure(OAuthError::Kind::timedOut));
                               })});
    // The bound address goes to the browser, the plain one nowhere. On failure the result is
    // already set when the await below is reached.
    if (!m_openBrowser(binding.appliedTo(url))) {
        m_logger.error("Failed to start authentication session");
        finishWaiting(failure(OAuthError::Kind::sessionStartFailed));
    }
    co_return co_await outcome;
}

bool OAuthHandler::handleCallback(const QUrl& url)
{
    // QUrl reports schemes in lower case, so a link written with TESSAROY matches as well.
    if (!m_waiting || url.scheme() != u"tessaroy")
        return false;
    m_logger.info("Received callback URL: {}", redactedForLogging(url));
    std::optional<QString> state;
    if (url.hasQuery()) {
        // The last item of a name counts: state=a&state=b is compared as b.
        for (const QueryItem& item : QueryItem::split(url.query(QUrl::FullyEncoded))) {
            if (item.name() == u"state")
                state = item.value();
        }
    }
    // A link of another page or program must not end in this sign-in's session.
    const Result result = state != m_waiting->binding.state ? failure(OAuthError::Kind::stateMismatch)
                                                            : parseCallbackURL(url);
    if (!result) {
        m_logger.error("Failed to parse callback URL: {}", result.error().errorDescription());
        finishWaiting(result);
        // True means that the link was used up, not that the sign-in succeeded.
        return true;
    }
    m_logger.info("Successfully parsed OAuth callback");
    // parseCallbackURL() is static and knows no binding, so it leaves the verifier empty. It is
    // filled in here, read from m_waiting before finishWaiting() resets it.
    if (const auto* code = std::get_if<AuthorizationCode>(&*result))
        finishWaiting(AuthorizationCode {code->code, m_waiting->binding.codeVerifier});
    else
        finishWaiting(result);
    return true;
}

void OAuthHandler::refuse(const OAuthError& error)
{
    if (m_waiting)
        finishWaiting(std::unexpected(error));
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
    // Moved out and reset before the result is published, so code that runs on the result sees no
    // waiting sign-in. The reset is needed because an optional that was moved from still holds a
    // value.
    Waiting waiting = std::move(*m_waiting);
    m_waiting.reset();
    // Otherwise the timer of an ended sign-in could fire later and end a newer one as timed out.
    waiting.timeLimit.cancel();
    waiting.promise.addResult(result);
    waiting.promise.finish();
}

OAuthHandler::Result OAuthHandler::parseCallbackURL(const QUrl& url)
{
    if (!url.isValid() || !url.hasQuery())
        return failure(OAuthError::Kind::invalidCallbackURL);
    std::optional<QString> accessToken;
    std::optional<QString> userID;
    std::optional<QString> refreshToken;
    std::optional<QString> code;
    for (const QueryItem& item : QueryItem::split(url.query(QUrl::FullyEncoded))) {
        const QString name = item.name();
        if (name == u"access_token")
            accessToken = item.value();
        else if (name == u"user_id")
            userID = item.value();
        else if (name == u"refresh_token")
            refreshToken = item.value();
        else if (name == u"code")
            code = item.value();
    }
    // Absent and empty texts are not malformed, so access_token= with a user id ends as
    // missingCredentials, while a token of unfit text ends as invalidCallbackURL.
    const auto malformed = [](const std::optional<QString>& text, auto isValid) {
        return text && !text->isEmpty() && !isValid(*text);
    };
    if (malformed(accessToken, isTokenText) || malformed(refreshToken, isTokenText)
        || malformed(code, isTokenText) || malformed(userID, isIdText))
        return failure(OAuthError::Kind::invalidCallbackURL);
    // A code wins over tokens in the same link; an empty code is passed over and the tokens are
    // tried.
    if (code && !code->isEmpty())
        return AuthorizationCode {*code, {}};
    if (!accessToken || accessToken->isEmpty() || !userID || userID->isEmpty())
        return failure(OAuthError::Kind::missingCredentials);
    return OAuthCredentials {*accessToken, *userID, refreshToken};
}

} // namespace tessaroy::account
