/*
 * Turns a SecretError into a number and an English sentence. Neither switch has a default, and
 * Other falls out to the line that uses the store's own code, so a new status needs a case in both
 * or it is reported like Other.
 */
#include "Platform/Secrets/SecretError.h"

namespace tessaroy::platform {

std::int32_t SecretError::statusCode() const
{
    switch (status) {
    case Status::Success:
        return 0;
    case Status::ItemNotFound:
        return -25300;
    case Status::DuplicateItem:
        return -25299;
    case Status::AuthFailed:
        return -25293;
    case Status::NoKeychainAvailable:
        return -25291;
    case Status::Other:
        break;
    }
    // Other has no fixed number: an otherCode of 7 comes back as 7.
    return otherCode;
}

QString SecretError::message() const
{
    switch (status) {
    case Status::Success:
        return QStringLiteral("The operation succeeded.");
    case Status::ItemNotFound:
        return QStringLiteral("The secret could not be found.");
    case Status::DuplicateItem:
        return QStringLiteral("The secret already exists.");
    case Status::AuthFailed:
        return QStringLiteral("Access to the secret store was refused.");
    case Status::NoKeychainAvailable:
        return QStringLiteral("No secret store is available.");
    case Status::Other:
        break;
    }
    return QStringLiteral("The secret store failed (code %1).").arg(otherCode);
}

} // namespace tessaroy::platform
