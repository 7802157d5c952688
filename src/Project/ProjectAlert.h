// Something the user must hear of that no caller reports: a save the session made on its own
// failed (autosave, before switching, before closing), so the edits are still only in the open
// document; or a project opened without part of what its bundle held. A plain value; any thread.
#pragma once

#include "Project/ProjectError.h"

#include <QString>

namespace tessaroy::project {

struct ProjectAlert {
    enum class Occasion {
        autoSave, // the project stays open and autosave tries again
        beforeSwitching, // the other project was not opened; this one stays open
        beforeClosing, // the project stays open
        openedWithLoss, // the project is open without what `error` names
    };

    Occasion occasion = Occasion::autoSave;
    ProjectError error;

    // A short heading, and the error with what became of the project.
    QString title() const;
    QString message() const;

    bool operator==(const ProjectAlert&) const = default;
};

} // namespace tessaroy::project
