// Asks the operator where a recording goes: a save dialog in the application, a canned answer in tests.
// Main thread.
#pragma once

#include "Recording/RecorderConfiguration.h"

#include "Platform/Runtime/Task.h"

#include <QString>

#include <optional>

namespace tessaroy::recording {

class RecordingFileChooser {
public:
    virtual ~RecordingFileChooser() = default;

    // The chosen path, or none when the operator cancelled. `suggestedPath` is the folder and the name
    // to propose; only files of `container`'s kind are offered.
    virtual QCoro::Task<std::optional<QString>> chooseOutputPath(
        QString suggestedPath, RecordingContainer container) = 0;
};

} // namespace tessaroy::recording
