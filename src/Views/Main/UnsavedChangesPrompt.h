// The question put when the save made on the way out of a project (closing it, or quitting)
// failed: it names what could not be saved and what leaving now would lose, and leaves only when
// the user chooses to. Opened window-modal without blocking; deletes itself once answered.
// Made by the shell's close and quit commands; main thread only.
#pragma once

#include "Project/ProjectError.h"

#include <QDateTime>
#include <QMessageBox>

#include <functional>
#include <optional>

namespace tessaroy::views {

class UnsavedChangesPrompt final : public QMessageBox {
public:
    enum class Leaving { closing, quitting };

    // `lastSavedAt` is the document's last complete save; `leaveAnyway` runs when the user
    // chooses to leave without the changes, and nothing runs on "Cancel".
    UnsavedChangesPrompt(Leaving leaving, const project::ProjectError& failure,
        std::optional<QDateTime> lastSavedAt, std::function<void()> leaveAnyway, QWidget* parent);
};

} // namespace tessaroy::views
