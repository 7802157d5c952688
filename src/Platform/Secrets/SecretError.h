// Why a secret store operation failed, as a value.
//
// The statuses follow the classic keychain ones, so session code can log and compare them
// as 32-bit status numbers (statusCode()): success 0, not found, duplicate, refused, no
// store at all, and anything else with the store's own code.
#pragma once

#include <QString>
#include <cstdint>

namespace tessaroy::platform {

struct SecretError {
    enum class Status {
        Success,
        ItemNotFound,
        DuplicateItem,
        // The store refused: locked and the user declined, or no interaction allowed.
        AuthFailed,
        // No secret service is running on the session bus; nothing falls back to plain text.
        NoKeychainAvailable,
        Other,
    };

    Status status = Status::Other;
    // The backend's own error code for Other; 0 otherwise.
    int otherCode = 0;

    // The keychain-style status number of this error (0, -25300, -25299, ...).
    std::int32_t statusCode() const;
    // A fixed English text for logs and alerts; carries no secret.
    QString message() const;

    bool operator==(const SecretError&) const = default;
};


} // namespace tessaroy::platform
