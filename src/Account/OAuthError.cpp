/*
 * Gives each failure kind a fixed English sentence, to which only authenticationFailed adds its
 * detail.
 */
#include "Account/OAuthError.h"

namespace tessaroy::account {

QString OAuthError::errorDescription() const
{
    // Without a default case, a compiler that warns of unhandled enumerators points here when a
    // kind is added.
    switch (kind) {
    case Kind::authenticationFailed:
        return QStringLiteral("Authentication failed: ") + detail;
    case Kind::invalidURL:
        return QStringLiteral("Invalid authentication URL");
    case Kind::noCallbackURL:
        return QStringLiteral("No callback URL received from authentication");
    case Kind::invalidCallbackURL:
        return QStringLiteral("Invalid callback URL format");
    case Kind::missingCredentials:
        return QStringLiteral("Missing access token or user ID in callback");
    case Kind::userCancelled:
        return QStringLiteral("Sign in was cancelled");
    case Kind::sessionStartFailed:
        return QStringLiteral("Failed to start authentication session");
    case Kind::stateMismatch:
        return QStringLiteral("The sign-in link does not belong to the sign-in started here");
    case Kind::timedOut:
        return QStringLiteral("Sign in timed out waiting for the browser");
    }
    // Each case returns, so only a kind outside the enumerators gets here; the return also gives
    // every path a value.
    return detail;
}

} // namespace tessaroy::account
