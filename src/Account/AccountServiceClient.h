// The requests of the account service: the user record behind an access token, the exchange of
// a refresh token for a new session, and the exchange of a sign-in link's authorization code and
// its PKCE verifier for a session. Every request carries the public key in the "apikey" header;
// nothing here logs (tokens ride in headers and bodies). Tokens go only to an https address, or to
// http on this machine's loopback; tokens that the service answers with are checked for their
// characters before anyone uses them. Owned by the
// AuthenticationManager; main thread only. Requests in flight keep the HTTP client alive.
#pragma once

#include "Account/AuthError.h"
#include "Account/TessaroyUser.h"
#include "Platform/Net/HttpClient.h"

#include <QCoroTask>
#include <QUrl>
#include <expected>
#include <memory>
#include <optional>

namespace tessaroy::account {

class AccountServiceClient {
public:
    struct UserRecordFailure {
        enum class Kind {
            // No answer; netError says why.
            transport,
            // An answer other than 200, in statusCode.
            rejected,
            // 200 without an object holding string "id" and "email".
            malformed,
        };
        Kind kind = Kind::malformed;
        platform::NetError netError;
        int statusCode = 0;
    };

    struct RefreshedSession {
        QString accessToken;
        std::optional<QString> refreshToken;
        std::optional<QString> userID;
    };

    AccountServiceClient(std::shared_ptr<platform::HttpClient> http, QUrl projectURL, QString anonKey);

    QCoro::Task<std::expected<TessaroyUser, UserRecordFailure>> fetchUser(QString accessToken);
    QCoro::Task<std::expected<RefreshedSession, AuthError>> refresh(QString refreshToken);
    // "auth/v1/token?grant_type=pkce"; the answer is read like a refresh's.
    QCoro::Task<std::expected<RefreshedSession, AuthError>> exchangeCode(QString code, QString codeVerifier);

    // https anywhere, http only to a loopback address.
    static bool isSafeForTokens(const QUrl& url);

private:
    // The base address with `path` appended, one "/" between them; empty when the base address is
    // not absolute or not safe for tokens.
    QUrl endpoint(const QString& path) const;
    // The details of a session request's own failures: no address could be formed, an answer that
    // is no session; and what an HTTP refusal names.
    struct SessionRequestTexts {
        QString unbuildableURL;
        QString invalidResponse;
        QString purpose;
    };
    QCoro::Task<std::expected<RefreshedSession, AuthError>> requestSession(
        QString grantType, QByteArray body, SessionRequestTexts texts);

    std::shared_ptr<platform::HttpClient> m_http;
    QUrl m_projectURL;
    QString m_anonKey;
};

} // namespace tessaroy::account
