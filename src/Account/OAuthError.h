// Why a browser sign-in failed, as a value; its description is what the sign-in screen words
// for the user.
#pragma once

#include <QString>

namespace tessaroy::account {

struct OAuthError {
    enum class Kind {
        authenticationFailed,
        invalidURL,
        noCallbackURL,
        invalidCallbackURL,
        missingCredentials,
        userCancelled,
        sessionStartFailed,
        // The link's "state" is not the waiting sign-in's: another page or program sent it.
        stateMismatch,
        // No link came back within the time limit.
        timedOut,
    };

    Kind kind = Kind::authenticationFailed;
    // Only authenticationFailed carries one.
    QString detail;

    QString errorDescription() const;

    bool operator==(const OAuthError&) const = default;
};

} // namespace tessaroy::account
