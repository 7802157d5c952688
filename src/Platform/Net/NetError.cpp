/*
 * Builds error values whose text is derived from their kind, so the same kind and code give the
 * same message.
 */
#include "Platform/Net/NetError.h"

namespace tessaroy::platform {

namespace {

QString messageFor(NetError::Kind kind, int qtCode)
{
    using Kind = NetError::Kind;
    // With no default label, compilers that check enum switches can warn when a new kind has no
    // text here.
    switch (kind) {
    case Kind::TimedOut:
        return QStringLiteral("The request timed out.");
    case Kind::CannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case Kind::HostNotFound:
        return QStringLiteral("The server's host name could not be found.");
    case Kind::NotConnectedToInternet:
        return QStringLiteral("The computer is not connected to the internet.");
    case Kind::ConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case Kind::SecureConnectionFailed:
        return QStringLiteral("A secure connection to the server could not be made.");
    case Kind::BadServerResponse:
        return QStringLiteral("The server sent a response that could not be understood.");
    case Kind::Cancelled:
        return QStringLiteral("The request was cancelled.");
    case Kind::BadUrl:
        return QStringLiteral("The address is not a valid http or https URL.");
    case Kind::UndecodableBody:
        return QStringLiteral("The response could not be decoded as JSON.");
    // Leaves the switch for the generic text, the only one that shows the code: 99 ends in "(error
    // 99).".
    case Kind::Other:
        break;
    }
    return QStringLiteral("The network request failed (error %1).").arg(qtCode);
}

} // namespace

// Equality also compares the message, so an error assembled by hand with other text differs from
// one made here.
NetError NetError::of(Kind kind, int qtCode)
{
    return NetError {kind, qtCode, messageFor(kind, qtCode)};
}

} // namespace tessaroy::platform
