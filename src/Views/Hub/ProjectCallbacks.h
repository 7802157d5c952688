// The three things a card or row of a recent project can ask of the hub, and the actions menu
// ("Open", "Duplicate", "Delete") that both offer. Values handed down from the hub; main thread.
#pragma once

#include "Project/RecentProject.h"

#include <functional>

class QMenu;
class QWidget;

namespace tessaroy::views {

struct ProjectCallbacks {
    using Callback = std::function<void(const project::RecentProject&)>;

    Callback onOpenProject;
    Callback onDuplicateProject;
    Callback onDeleteProject;

    // A menu whose items call the callbacks with `project`.
    QMenu* actionsMenu(const project::RecentProject& project, QWidget* parent) const;
};

} // namespace tessaroy::views
