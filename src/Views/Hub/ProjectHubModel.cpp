/*
 * Supplies the labels and symbol names of the sort and view choices and derives the shown list
 * from the stored one. filtered works on a copy and depends only on its arguments, so the stored
 * order is untouched and the caller must ask again after a change.
 */
#include "Views/Hub/ProjectHubModel.h"

#include <algorithm>

namespace tessaroy::views {

QString ProjectHubModel::rawValue(SortOption option)
{
    switch (option) {
    case SortOption::name:
        return QStringLiteral("Name");
    case SortOption::dateModified:
        return QStringLiteral("Date Modified");
    case SortOption::dateCreated:
        return QStringLiteral("Date Created");
    }
    // Reached only by a value outside the enum; a new option needs its own case, or its label is
    // empty.
    return {};
}

std::string_view ProjectHubModel::systemImage(SortOption option)
{
    switch (option) {
    case SortOption::name:
        return "textformat.abc";
    case SortOption::dateModified:
        return "clock.fill";
    case SortOption::dateCreated:
        return "calendar.badge.plus";
    }
    return {};
}

QString ProjectHubModel::rawValue(ViewMode mode)
{
    return mode == ViewMode::grid ? QStringLiteral("Grid") : QStringLiteral("List");
}

std::string_view ProjectHubModel::systemImage(ViewMode mode)
{
    return mode == ViewMode::grid ? "rectangle.grid.3x2" : "list.bullet";
}

QList<project::RecentProject> ProjectHubModel::filtered(
    const QList<project::RecentProject>& recentProjects, const QString& searchText, SortOption sortBy)
{
    QList<project::RecentProject> kept;
    for (const project::RecentProject& entry : recentProjects) {
        if (searchText.isEmpty() || entry.title.contains(searchText, Qt::CaseInsensitive))
            kept.append(entry);
    }
    // Folding case first makes "Intro" and "intro" equal keys, which then keep their stored order.
    // The other branch puts the latest lastOpenedAt first.
    if (sortBy == SortOption::name) {
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
            return QString::localeAwareCompare(a.title.toCaseFolded(), b.title.toCaseFolded()) < 0;
        });
    } else {
        // "Date Created" has no date of its own in the list: both orders use the last open.
        std::stable_sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.lastOpenedAt > b.lastOpenedAt; });
    }
    return kept;
}

void ProjectHubModel::chooseTemplate(project::ProjectTemplate projectTemplate)
{
    // The flag is raised last, so whatever reacts to it finds the template and title already set.
    selectedTemplate = projectTemplate;
    newProjectTitle = project::displayName(projectTemplate);
    showingNewProjectSheet = true;
}

} // namespace tessaroy::views
