// The two requests of the account service: the user record behind an access token, and the
// exchange of a refresh token for a new session. Every request carries the public key in the
// "apikey" header; nothing here logs (tokens ride in headers and bodies). Owned by the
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

private:
    // The base address with `path` appended, one "/" between them.
    QUrl endpoint(const QString& path) const;

    std::shared_ptr<platform::HttpClient> m_http;
    QUrl m_projectURL;
    QString m_anonKey;
};

} // namespace tessaroy::account
