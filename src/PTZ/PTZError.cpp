/*
 * Turns an error into one line of text: three kinds append their message to a fixed prefix, the
 * other four ignore it.
 */
#include "PTZ/PTZError.h"

namespace tessaroy::ptz {

QString PTZError::description() const
{
    switch (kind) {
    case Kind::connectionFailed:
        return QStringLiteral("Connection failed: ") + message;
    case Kind::commandFailed:
        return QStringLiteral("Command failed: ") + message;
    case Kind::communicationError:
        return QStringLiteral("Communication error: ") + message;
    case Kind::notConnected:
        return QStringLiteral("Not connected to camera");
    case Kind::timeout:
        return QStringLiteral("Operation timed out");
    case Kind::invalidPosition:
        return QStringLiteral("Invalid position values");
    case Kind::unsupportedOperation:
        return QStringLiteral("Operation not supported by this camera");
    }
    // Reached only by a value outside the enumerators; the prefix keeps the text non-empty.
    return QStringLiteral("Communication error: ") + message;
}

} // namespace tessaroy::ptz
