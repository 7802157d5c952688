// Asks where a recording goes: a save dialog titled "Save Recording" with "Start" as its button, the
// proposed name in the proposed folder, folders may be made, only the recording's kind of file offered.
// Not modal: the program goes on while it is open. Main thread.
#pragma once

#include "Recording/RecordingFileChooser.h"

namespace tessaroy::views {

class RecordingSaveDialog final : public recording::RecordingFileChooser {
public:
    QCoro::Task<std::optional<QString>> chooseOutputPath(
        QString suggestedPath, recording::RecordingContainer container) override;
};

} // namespace tessaroy::views
