// The recording service of an application built before the recorder exists: it follows the
// program's availability like the real one, and refuses every start with its reason in
// `lastError`. Owned by the application; main thread only.
#pragma once

#include "Production/RecordingServiceInterface.h"

namespace tessaroy::views {

class UnavailableRecordingService final : public production::RecordingServiceInterface {
public:
    static inline const QString unavailableText = QStringLiteral("Recording is not available in this build.");
    static inline const QString inactiveText = QStringLiteral("Program output is not active.");

    void startOrStop(production::RecordingContainer) override
    {
        lastError = isRecordActionAvailable ? unavailableText : inactiveText;
    }
    void updateAvailability(bool isProgramActive) override { isRecordActionAvailable = isProgramActive; }
};

} // namespace tessaroy::views
