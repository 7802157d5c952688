/*
 * Chooses the user's text by kind: fixed wording for a bad address or response, the status code
 * for a server error (503 gives "Server error: 503"), and the stored detail otherwise.
 */
#include "Views/Shell/UpdateError.h"

namespace tessaroy::views {

QString UpdateError::errorDescription() const
{
    switch (kind) {
    case Kind::serverError:
        return QStringLiteral("Server error: %1").arg(statusCode);
    case Kind::invalidURL:
        return QStringLiteral("Invalid update URL");
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response from update server");
    case Kind::transport:
    case Kind::decoding:
        return detail;
    }
    return detail;
}

} // namespace tessaroy::views
