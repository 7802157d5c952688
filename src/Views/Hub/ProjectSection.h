// The hub's block of recent projects: its title with a badge counting the entries, and the
// entries as a grid of cards or a list of rows by the view mode. Passes the hub's callbacks on
// unchanged. Rebuilt by the hub whenever its list or view mode changes; main thread only.
#pragma once

#include "Views/Hub/ProjectCallbacks.h"
#include "Views/Hub/ProjectHubModel.h"

#include <QList>
#include <QWidget>

namespace tessaroy::views {

class ProjectSection final : public QWidget {
    Q_OBJECT
public:
    ProjectSection(const QString& title, const QList<project::RecentProject>& projects,
        ProjectHubModel::ViewMode viewMode, const ProjectCallbacks& callbacks, QWidget* parent = nullptr);
};

} // namespace tessaroy::views
