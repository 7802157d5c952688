// What the hub does with a recent project or a chosen bundle: open, duplicate and delete
// through the project session and store, and record created and reopened projects in the
// recent list. Failures are logged and reported to the user through `reportFailure`; a second
// open while one is loading, and one the user cancelled, end without a report. Shared by the hub
// screen and the tasks it starts, which finish after the screen has given way to the main window.
// Main thread only.
#pragma once

#include "Platform/Log/Logger.h"
#include "Platform/Runtime/Task.h"
#include "Project/ProjectError.h"
#include "Project/ProjectState.h"
#include "Project/RecentProject.h"
#include "Project/RecentProjectsManager.h"

#include <functional>
#include <memory>

namespace tessaroy::project {
class ProjectCoordinator;
}

namespace tessaroy::views {

class ProjectHubActions final : public std::enable_shared_from_this<ProjectHubActions> {
public:
    // A failure for the user: a short title ("Failed to open project") and the error's text.
    using FailureReport = std::function<void(const QString& title, const QString& message)>;

    struct DuplicateDestination {
        QString folder;
        QString title;
    };

    // The coordinator must outlive every action.
    ProjectHubActions(project::ProjectCoordinator& projectCoordinator,
        std::shared_ptr<project::RecentProjectsManager> recentProjects, FailureReport reportFailure);

    project::RecentProjectsManager& recentProjects() const { return *m_recentProjects; }

    void openProject(const project::RecentProject& entry);
    // A bundle chosen in the open panel; not recorded in the recent list.
    void openBundle(const QString& bundlePath);
    // Copies the entry's bundle to `to`.
    void duplicateProject(const project::RecentProject& entry, const DuplicateDestination& to);
    // Moves the bundle to the trash and forgets the entry; a missing bundle only forgets it.
    void deleteProject(const project::RecentProject& entry);
    // A project the new-project sheet created goes first in the recent list.
    void recordCreated(const std::shared_ptr<project::ProjectState>& document);

    // The save panel's answer: what was typed below the folder it showed is the title, "/"
    // included (the suggestion is the source's own title), without ".tsproj"; a path typed to
    // another folder names that folder.
    static DuplicateDestination duplicateDestination(const QString& shownFolder, const QString& chosenPath);

private:
    static QCoro::Task<void> open(
        std::shared_ptr<ProjectHubActions> self, QUrl bundle, std::optional<project::RecentProject> entry);
    static QCoro::Task<void> duplicate(
        std::shared_ptr<ProjectHubActions> self, QUrl source, DuplicateDestination to);
    static QCoro::Task<void> remove(std::shared_ptr<ProjectHubActions> self, project::RecentProject entry);
    void report(const QString& title, const project::ProjectError& error) const;

    project::ProjectCoordinator& m_projectCoordinator;
    std::shared_ptr<project::RecentProjectsManager> m_recentProjects;
    FailureReport m_reportFailure;
    platform::Logger m_logger {"app.tessaroy", "ProjectHub"};
};

} // namespace tessaroy::views
