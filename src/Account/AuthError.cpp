/*
 * Joins a prefix picked by the error's kind to its detail; the status code stays out of the text.
 */
#include "Account/AuthError.h"

namespace tessaroy::account {

QString AuthError::errorDescription() const
{
    switch (kind) {
    case Kind::configurationError:
        return QStringLiteral("Configuration Error: ") + detail;
    case Kind::browserError:
        return QStringLiteral("Browser Error: ") + detail;
    case Kind::urlGenerationError:
        return QStringLiteral("URL Error: ") + detail;
    case Kind::sessionRefreshFailed:
        return QStringLiteral("Session Refresh Failed: ") + detail;
    case Kind::networkError:
        return QStringLiteral("Network Error: ") + detail;
    case Kind::signInRefused:
        return QStringLiteral("Sign-in refused: ") + detail;
    }
    // Reached only by a value that names no enumerator; without a default label, compilers can
    // warn about a kind left out.
    return detail;
}

} // namespace tessaroy::account
