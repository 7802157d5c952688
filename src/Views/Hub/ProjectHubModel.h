// What the project hub screen keeps while it is shown: the search text, the sort order, the grid
// or list display, the two presentation flags and what the new-project sheet starts with; and
// the list of recent projects it derives from the stored list. Owned by the hub screen; main
// thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Project/ProjectTemplate.h"
#include "Project/RecentProject.h"

#include <QList>
#include <QString>

#include <array>
#include <string_view>

namespace tessaroy::views {

class ProjectHubModel final : public platform::ObservableObject {
public:
    enum class SortOption { name, dateModified, dateCreated };
    enum class ViewMode { grid, list };

    static constexpr std::array allSortOptions {
        SortOption::name, SortOption::dateModified, SortOption::dateCreated};
    static constexpr std::array allViewModes {ViewMode::grid, ViewMode::list};

    static QString rawValue(SortOption option);
    static std::string_view systemImage(SortOption option);
    static QString rawValue(ViewMode mode);
    static std::string_view systemImage(ViewMode mode);

    // The entries whose title contains `searchText` (ignoring case), in the chosen order; the
    // sort is stable, so equal keys keep the stored order.
    static QList<project::RecentProject> filtered(
        const QList<project::RecentProject>& recentProjects, const QString& searchText, SortOption sortBy);

    platform::Published<QString> searchText {this};
    platform::Published<SortOption> sortBy {this, SortOption::dateModified};
    platform::Published<ViewMode> viewMode {this, ViewMode::grid};
    platform::Published<bool> showingNewProjectSheet {this, false};
    platform::Published<bool> showingOpenPanel {this, false};
    platform::Published<QString> newProjectTitle {this};
    platform::Published<project::ProjectTemplate> selectedTemplate {this, project::ProjectTemplate::blank};

    // The gallery's "Use Template": the sheet opens with that template and its name as title.
    void chooseTemplate(project::ProjectTemplate projectTemplate);
};

} // namespace tessaroy::views
