// Why a sign-in or account operation failed, as a value: a kind with a fixed prefix and a detail.
#pragma once

#include <QString>

namespace tessaroy::account {

struct AuthError {
    enum class Kind {
        configurationError,
        browserError,
        urlGenerationError,
        sessionRefreshFailed,
        // The account service could not be reached; the detail is the transport's text.
        networkError,
        // The account service refused tokens offered for a sign-in.
        signInRefused,
    };

    Kind kind = Kind::sessionRefreshFailed;
    QString detail;
    // The account service's answer when it refused with one; 0 otherwise.
    int statusCode = 0;

    QString errorDescription() const;

    bool operator==(const AuthError&) const = default;
};

} // namespace tessaroy::account
