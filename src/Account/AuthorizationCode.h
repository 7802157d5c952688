// An authorization code that a sign-in link carried instead of tokens, with the PKCE verifier of
// the sign-in it ended; the account service exchanges the pair for a session once. Holds secrets:
// never log it. A value.
#pragma once

#include <QString>

namespace tessaroy::account {

struct AuthorizationCode {
    QString code;
    QString codeVerifier;

    bool operator==(const AuthorizationCode&) const = default;
};

} // namespace tessaroy::account
