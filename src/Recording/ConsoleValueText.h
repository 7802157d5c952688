// How the recording's console lines write their values: flags as true or false, errors as their
// sentence, doubles in the shortest decimal form that reads back as the same value, with at least
// one fractional digit (30.0, 29.97). Pure functions; any thread.
#pragma once

#include "Recording/RecordingError.h"

#include <QString>

#include <charconv>

namespace tessaroy::recording {

inline QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

inline QString decimalText(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    QString written = QString::fromLatin1(text, error == std::errc() ? end - text : 0);
    if (!written.contains(u'.') && !written.contains(u'e') && !written.contains(u'n'))
        written += QStringLiteral(".0");
    return written;
}

inline QString errorText(RecordingError error)
{
    return QString::fromUtf8(recordingErrorText(error).data());
}

} // namespace tessaroy::recording
