// Why the external output could not open, with the text the user reads. A plain value; any thread.
#pragma once

#include <QString>

namespace tessaroy::output {

struct ExternalDisplayError {
    enum class Kind { noMatchingScreen, windowCreationFailed };
    Kind kind = Kind::windowCreationFailed;
    QString displayName;

    static ExternalDisplayError noMatchingScreen(QString displayName)
    {
        return {Kind::noMatchingScreen, std::move(displayName)};
    }
    QString errorDescription() const;
};

} // namespace tessaroy::output
