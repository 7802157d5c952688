// Why an update check failed, as a value with its user-facing text.
#pragma once

#include <QString>

namespace tessaroy::views {

struct UpdateError {
    enum class Kind {
        serverError, // statusCode holds the answer's status
        invalidURL,
        invalidResponse,
        // The transport failed or the record did not decode; detail holds the description.
        transport,
        decoding,
    };

    Kind kind = Kind::invalidResponse;
    int statusCode = 0;
    QString detail;

    QString errorDescription() const;
};

} // namespace tessaroy::views
