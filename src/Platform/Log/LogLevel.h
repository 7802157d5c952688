// Severity of a log line, lowest first. Debug is hidden unless enabled through the logging
// rules (for example QT_LOGGING_RULES="com.tessaroy.*.debug=true").
#pragma once

namespace tessaroy::platform {

enum class LogLevel { debug, info, notice, error, fault };

} // namespace tessaroy::platform
