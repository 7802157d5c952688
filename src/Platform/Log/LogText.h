// Makes text safe to put in a log line. Every line the logger writes goes through
// escapeControlCharacters, so a newline, a carriage return or a terminal escape inside an argument can
// neither start a forged line nor drive a terminal. Text that came from outside (an OSC address, a
// MIDI port name, a server's message) is also cut with cutForLog, so one field cannot fill the log.
// Pure functions; any thread.
#pragma once

#include <QString>
#include <QStringView>

namespace tessaroy::platform {

// Long enough for any real address, name or message; short enough that a flood stays small.
inline constexpr qsizetype outsideTextLogLimit = 160;

// C0 controls, DEL and C1 controls as visible escapes: "\n", "\r", "\t", "\x1b", "\x7f", "\u009b".
// Other text is kept as it is.
QString escapeControlCharacters(QStringView text);

// At most `limit` characters of `text` (never half of a surrogate pair), then a marker naming how
// many characters were left out: "…[+59940 characters]". Text within the limit is kept whole.
QString cutForLog(QStringView text, qsizetype limit = outsideTextLogLimit);

} // namespace tessaroy::platform
