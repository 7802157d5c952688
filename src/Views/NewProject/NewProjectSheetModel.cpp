#include "Views/NewProject/NewProjectSheetModel.h"

#include "Platform/Runtime/BlockingWork.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectError.h"
#include "Project/ProjectManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace tessaroy::views {

NewProjectSheetModel::NewProjectSheetModel(platform::Published<QString>& title,
    platform::Published<project::ProjectTemplate>& selectedTemplate,
    project::ProjectCoordinator& projectCoordinator, ProjectCreated onProjectCreated)
    : title(title)
    , selectedTemplate(selectedTemplate)
    , m_projectCoordinator(projectCoordinator)
    , m_onProjectCreated(std::move(onProjectCreated))
{
}

bool NewProjectSheetModel::canCreate() const
{
    return !title.get().isEmpty() && selectedDirectory.get().has_value() && !isCreating;
}

QString NewProjectSheetModel::locationText() const
{
    if (!selectedDirectory.get())
        return QCoreApplication::translate("NewProjectSheet", "Choose folder...");
    return QFileInfo(*selectedDirectory.get()).fileName();
}

void NewProjectSheetModel::useDefaultFolder()
{
    if (!selectedDirectory.get())
        selectedDirectory = project::ProjectManager::defaultProjectsFolder();
}

void NewProjectSheetModel::createProject()
{
    if (!canCreate())
        return;
    isCreating = true;
    errorMessage = std::nullopt;
    // The inputs as they are now: edits made while the creation runs do not change it.
    create(shared_from_this(), *selectedDirectory.get(), title, selectedTemplate, mediaPolicy);
}

QCoro::Task<void> NewProjectSheetModel::create(std::shared_ptr<NewProjectSheetModel> self, QString folder,
    QString title, project::ProjectTemplate projectTemplate,
    project::ProjectManifest::MediaPolicy mediaPolicy)
{
    // Off the GUI thread, as the file system names it: the folder may be on a slow or network disk,
    // and its name in any encoding the system uses.
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    // (Named before the await: GCC 12 destroys a temporary lambda inside a co_await expression twice.)
    auto making = platform::BlockingWork::run([path] {
        std::error_code failed;
        std::filesystem::create_directories(path, failed);
        return failed;
    });
    const std::error_code made = co_await std::move(making);
    if (made) {
        self->errorMessage = project::ProjectError::fileSystem(folder, made).description();
        self->isCreating = false;
        co_return;
    }
    const auto created = co_await self->m_projectCoordinator.createNewProject(
        title, projectTemplate, mediaPolicy, QUrl::fromLocalFile(folder));
    if (!created) {
        self->errorMessage = created.error().description();
        self->isCreating = false;
        co_return;
    }
    if (const std::shared_ptr<project::ProjectState> document
        = self->m_projectCoordinator.currentProjectState.get())
        self->m_onProjectCreated(document);
    self->dismissRequested.emit();
}

} // namespace tessaroy::views
