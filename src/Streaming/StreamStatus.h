// A text-valued status of a stream with its display texts ("Disconnected", "Connecting...", "Live",
// "Error"), made from its text only when that matches exactly. A plain value; any thread.
#pragma once

#include <QString>

#include <optional>

namespace tessaroy::streaming {

enum class StreamStatus { disconnected, connecting, connected, error };

// The raw value, which is also the display text.
QString rawValue(StreamStatus status);
inline QString displayText(StreamStatus status)
{
    return rawValue(status);
}
// The status whose raw value is `text` exactly (case and punctuation included).
std::optional<StreamStatus> streamStatusFromRawValue(const QString& text);

} // namespace tessaroy::streaming
