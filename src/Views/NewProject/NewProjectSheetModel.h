// What the new-project sheet decides: when "Create Project" may act, which folder and policy
// the project gets, and the creation itself (make the folder, have the session create and open
// the project, hand the new document on). The title and template belong to the caller; the
// rest starts afresh with each sheet. Shared by the sheet and its creation task, so a creation
// finishes and reports even after the sheet has closed. Main thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Runtime/Task.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectState.h"
#include "Project/ProjectTemplate.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::project {
class ProjectCoordinator;
}

namespace tessaroy::views {

class NewProjectSheetModel final : public platform::ObservableObject,
                                   public std::enable_shared_from_this<NewProjectSheetModel> {
public:
    using ProjectCreated = std::function<void(std::shared_ptr<project::ProjectState>)>;

    // `title` and `selectedTemplate` are the caller's and must outlive the model; so must the
    // coordinator.
    NewProjectSheetModel(platform::Published<QString>& title,
        platform::Published<project::ProjectTemplate>& selectedTemplate,
        project::ProjectCoordinator& projectCoordinator, ProjectCreated onProjectCreated);

    platform::Published<QString>& title;
    platform::Published<project::ProjectTemplate>& selectedTemplate;
    platform::Published<project::ProjectManifest::MediaPolicy> mediaPolicy {
        this, project::ProjectManifest::MediaPolicy::copy};
    platform::Published<std::optional<QString>> selectedDirectory {this};
    platform::Published<bool> isCreating {this, false};
    platform::Published<std::optional<QString>> errorMessage {this};
    // After a successful creation: the sheet closes.
    platform::Signal<> dismissRequested;

    bool canCreate() const;
    // The folder's last path component, or "Choose folder..." without one.
    QString locationText() const;
    // When the sheet comes on screen without a folder: the default projects folder.
    void useDefaultFolder();
    // Does nothing unless canCreate().
    void createProject();

private:
    static QCoro::Task<void> create(std::shared_ptr<NewProjectSheetModel> self, QString folder, QString title,
        project::ProjectTemplate projectTemplate, project::ProjectManifest::MediaPolicy mediaPolicy);

    project::ProjectCoordinator& m_projectCoordinator;
    ProjectCreated m_onProjectCreated;
};

} // namespace tessaroy::views
