// Why a PTZ operation failed, with the fixed texts the operator sees. A plain value; any thread.
#pragma once

#include <QString>

#include <expected>

namespace tessaroy::ptz {

struct PTZError {
    enum class Kind {
        connectionFailed, // message: why the link could not be opened
        commandFailed, // message: what the camera refused
        communicationError, // message: what went wrong on the link
        notConnected,
        timeout,
        invalidPosition,
        unsupportedOperation,
    };

    Kind kind = Kind::communicationError;
    QString message;

    static PTZError connectionFailed(QString message) { return {Kind::connectionFailed, std::move(message)}; }
    static PTZError commandFailed(QString message) { return {Kind::commandFailed, std::move(message)}; }
    static PTZError communicationError(QString message)
    {
        return {Kind::communicationError, std::move(message)};
    }
    static PTZError notConnected() { return {Kind::notConnected, {}}; }
    static PTZError timeout() { return {Kind::timeout, {}}; }
    static PTZError invalidPosition() { return {Kind::invalidPosition, {}}; }
    static PTZError unsupportedOperation() { return {Kind::unsupportedOperation, {}}; }

    // Never empty.
    QString description() const;

    bool operator==(const PTZError&) const = default;
};

template<class T>
using PTZResult = std::expected<T, PTZError>;

} // namespace tessaroy::ptz
