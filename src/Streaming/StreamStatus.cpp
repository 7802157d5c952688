/*
 * Maps each stream status to a text and back; the way back compares against rawValue() itself, so
 * both directions share one set of texts, and only an exact match, case included, finds a status.
 */
#include "Streaming/StreamStatus.h"

#include <array>

namespace tessaroy::streaming {

namespace {

// A status missing here would still have a text but could not be found from it.
constexpr std::array all {
    StreamStatus::disconnected, StreamStatus::connecting, StreamStatus::connected, StreamStatus::error};

} // namespace

QString rawValue(StreamStatus status)
{
    switch (status) {
    case StreamStatus::disconnected:
        return QStringLiteral("Disconnected");
    case StreamStatus::connecting:
        return QStringLiteral("Connecting...");
    case StreamStatus::connected:
        return QStringLiteral("Live");
    case StreamStatus::error:
        break;
    }
    return QStringLiteral("Error");
}

std::optional<StreamStatus> streamStatusFromRawValue(const QString& text)
{
    for (StreamStatus status : all) {
        if (rawValue(status) == text)
            return status;
    }
    return std::nullopt;
}

} // namespace tessaroy::streaming
