// The start screen of a signed-in user without an open project: the sidebar (who is signed in,
// quick actions), the header (search, sort, grid or list), the recent projects, the template
// gallery and the cloud section; it opens, duplicates and deletes recent projects, opens a
// bundle from disk and presents the new-project sheet. A project it opens or creates becomes
// the session's current project, whereupon the application replaces the hub with the main
// window. Created anew each time it becomes the root, and drawn a moment after (a plain page until
// then); main thread only; the session objects outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Settings/UserDefaults.h"
#include "Platform/Time/Scheduler.h"
#include "Views/Hub/ProjectHubActions.h"
#include "Views/Hub/ProjectHubModel.h"
#include "Views/Hub/ProjectHubState.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

class QVBoxLayout;

namespace tessaroy::account {
class AuthenticationManager;
}

namespace tessaroy::views {

class CloudProjectsSection;
class NewProjectSheet;
class UserSection;

class ProjectHub final : public QWidget {
    Q_OBJECT
public:
    using SortOption = ProjectHubModel::SortOption;
    using ViewMode = ProjectHubModel::ViewMode;

    struct Options {
        // Where the recent list is kept; the application's own store when none.
        platform::UserDefaults* userDefaults = nullptr;
        // Times the cloud section's load; the Qt event loop when none.
        platform::Scheduler* scheduler = nullptr;
        // Failed actions for the user (a toast); they are logged in any case.
        ProjectHubActions::FailureReport reportFailure;
    };

    ProjectHub(account::AuthenticationManager& authManager, project::ProjectCoordinator& projectCoordinator,
        QWidget* parent = nullptr);
    ProjectHub(account::AuthenticationManager& authManager, project::ProjectCoordinator& projectCoordinator,
        Options options, QWidget* parent = nullptr);
    ~ProjectHub() override;

    ProjectHubModel& model() { return m_model; }
    QList<project::RecentProject> filteredRecentProjects() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Between the hub's making and its first drawing.
    static constexpr std::chrono::milliseconds revealPause {16};

    void showRecentProjects();
    void showSignedIn();
    void presentNewProjectSheet();
    void presentOpenPanel();
    void confirmDelete(const project::RecentProject& entry);
    void askDuplicateDestination(const project::RecentProject& entry);

    account::AuthenticationManager& m_authManager;
    project::ProjectCoordinator& m_projectCoordinator;
    platform::Scheduler& m_scheduler;
    ProjectHubModel m_model;
    ProjectHubState m_projectManager;
    std::shared_ptr<ProjectHubActions> m_actions;
    QVBoxLayout* m_sidebar = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_recentSection = nullptr;
    UserSection* m_userSection = nullptr;
    CloudProjectsSection* m_cloudSection = nullptr;
    QPointer<NewProjectSheet> m_sheet;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
