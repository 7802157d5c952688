/*
 * Turns an error kind into the sentence shown to the user; a missing screen is the case that names
 * the display.
 */
#include "Output/ExternalDisplayError.h"

namespace tessaroy::output {

QString ExternalDisplayError::errorDescription() const
{
    switch (kind) {
    case Kind::noMatchingScreen:
        return QStringLiteral("Could not find matching screen for display '") + displayName
            + QStringLiteral("'");
    case Kind::windowCreationFailed:
        break;
    }
    return QStringLiteral("Failed to create external display window");
}

} // namespace tessaroy::output
