// The app's fixed console lines ("🎬 ProgramRecorder: ...", "❌ ..."): each is written to standard
// output as one flushed line (control characters as visible escapes), and also logged at debug level under
// "com.tessaroy.Console". Any thread; lines from different threads never interleave.
#pragma once

#include <QString>

#include <string_view>

namespace tessaroy::platform {

void console(std::string_view line);
void console(const QString& line);
// String literals, without the ambiguity between the two overloads above.
inline void console(const char* line)
{
    console(std::string_view(line));
}

} // namespace tessaroy::platform
