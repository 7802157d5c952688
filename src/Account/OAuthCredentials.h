// The tokens a sign-in redirect carries back: access token and user id (never empty) and an
// optional refresh token (present and empty is possible). Holds secrets: never log it. A value.
#pragma once

#include <QString>
#include <optional>

namespace tessaroy::account {

struct OAuthCredentials {
    QString accessToken;
    QString userID;
    std::optional<QString> refreshToken;

    bool operator==(const OAuthCredentials&) const = default;
};

} // namespace tessaroy::account
