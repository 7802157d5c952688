/*
 * Runs the open, create, duplicate, save and close operations of the session as coroutines over
 * the project store. An operation that replaces the document saves the current one first, lets the
 * store produce the new one, and then passes through adopt and makeCurrent, so a failure before
 * that point leaves the current document in place. Failures of these switches go through failed,
 * which stores the error and ends the loading state. Other work can run at each co_await, so
 * methods hold the document in a local shared_ptr and compare it with currentProjectState again
 * where that matters. The autosave loop is stopped and started together with the change of
 * document.
 */
#include "Project/ProjectCoordinator.h"

#include "Platform/Time/QtScheduler.h"
#include "Project/ProductionManagerInterface.h"

#include <QFileInfo>
#include <QPointer>

namespace tessaroy::project {

ProjectCoordinator::ProjectCoordinator(QObject* parent)
    : ProjectCoordinator(platform::QtScheduler::shared(), parent)
{
}

ProjectCoordinator::ProjectCoordinator(platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_logger("app.tessaroy.project", "ProjectCoordinator")
    , m_projectManager(std::make_unique<ProjectManager>(scheduler))
{
}

ProjectCoordinator::~ProjectCoordinator()
{
    // The loop must not outlive the store it saves through.
    stopAutoSave();
}

std::optional<QString> ProjectCoordinator::errorMessage() const
{
    if (!projectError.get())
        return std::nullopt;
    return projectError.get()->description();
}

void ProjectCoordinator::openProject(std::shared_ptr<ProjectState> document)
{
    // Nothing waits for the release here, as this overload is no coroutine: the store's task
    // starts on the call and its handle is dropped. adopt is the variant that waits.
    if (const auto released = makeCurrent(std::move(document))) {
        [[maybe_unused]] auto release = m_projectManager->closeProject(*released);
    }
}

// `document` must not be null, since its URL is read for the comparison below. Reopening the
// bundle that is already current returns nullopt, because releasing that URL would close the
// bundle the new document uses.
std::optional<QUrl> ProjectCoordinator::makeCurrent(std::shared_ptr<ProjectState> document)
{
    // The old loop has to end before startAutoSave overwrites m_autoSave, which holds the source
    // that cancels it.
    stopAutoSave();
    const std::shared_ptr<ProjectState> previous = currentProjectState;
    currentProjectState = document;
    showingProjectHub = false;
    startAutoSave(document);
    // The replaced bundle is free for other openers again, unless it is the one just reopened.
    if (previous && previous->projectURL() && previous->projectURL() != document->projectURL())
        return previous->projectURL();
    return std::nullopt;
}

QCoro::Task<> ProjectCoordinator::adopt(ProjectManager::Opened opened)
{
    if (const auto released = makeCurrent(opened.document))
        co_await m_projectManager->closeProject(*released);
    // Told only once the document is current, with one alert for each record left out, so three
    // damaged entries give three alerts.
    for (const ProjectError& lost : opened.leftOut)
        alert.emit(ProjectAlert {ProjectAlert::Occasion::openedWithLoss, lost});
}

QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::saveBeforeSwitching()
{
    // The local copy keeps the document alive while the save is awaited, even if the session drops
    // it meanwhile. Having no document, or one without possible edits, counts as success. Autosave
    // is left running, so a failed save needs no restart.
    const std::shared_ptr<ProjectState> current = currentProjectState;
    if (!current || !current->mayHoldUnsavedEdits())
        co_return Result {};
    const auto saved = co_await m_projectManager->saveProject(current);
    if (saved)
        co_return Result {};
    m_logger.error("Failed to save project before switching: {}", saved.error().description());
    // Switching now would drop the edits that the save could not keep.
    alert.emit(ProjectAlert {ProjectAlert::Occasion::beforeSwitching, saved.error()});
    // Whatever kind the store reported, the caller gets saveFailed with the store's description
    // inside.
    co_return std::unexpected(ProjectError {ProjectError::Kind::saveFailed, saved.error().description()});
}

ProjectCoordinator::Result ProjectCoordinator::failed(const ProjectError& error)
{
    // The error is set before the loading flag falls, so whoever reacts to the end of loading
    // already finds the reason.
    projectError = error;
    isLoadingProject = false;
    return std::unexpected(error);
}

QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::createNewProject(
    QString title, ProjectTemplate projectTemplate, ProjectManifest::MediaPolicy mediaPolicy, QUrl folder)
{
    isLoadingProject = true;
    projectError = std::nullopt;
    // The store is not asked to create anything until the current edits are on disk.
    if (const auto saved = co_await saveBeforeSwitching(); !saved)
        co_return failed(saved.error());
    const auto created
        = co_await m_projectManager->createProject(title, projectTemplate, mediaPolicy, folder);
    if (!created) {
        m_logger.error("Failed to create project: {}", created.error().description());
        co_return failed(created.error());
    }
    // Loading stays true until adopt has also waited for the replaced bundle's release.
    co_await adopt(*created);
    m_logger.info("Created and opened new project: {}", title);
    isLoadingProject = false;
    co_return Result {};
}

QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::openProject(QUrl folder)
{
    // A second click on a project while the first open still loads.
    if (m_opening)
        co_return std::unexpected(ProjectError {ProjectError::Kind::openInProgress, {}});
    // Set before the first co_await, so a second call arriving during the save is refused as well.
    m_opening = true;
    isLoadingProject = true;
    projectError = std::nullopt;
    if (const auto saved = co_await saveBeforeSwitching(); !saved) {
        m_opening = false;
        co_return failed(saved.error());
    }
    // completeBaseName strips only the last suffix: "Live.v2.tsproj" becomes "Live.v2".
    openingProject = QFileInfo(folder.toLocalFile()).completeBaseName();
    const auto opened = co_await m_projectManager->openProject(folder);
    // Lifted before the result is looked at, so success and failure alike allow the next open.
    m_opening = false;
    if (!opened) {
        m_logger.error("Failed to open project: {}", opened.error().description());
        const Result result = failed(opened.error());
        openingProject = std::nullopt;
        co_return result;
    }
    openingProject = std::nullopt;
    co_await adopt(*opened);
    m_logger.info("Opened project: {}", opened->document->manifest->title);
    isLoadingProject = false;
    co_return Result {};
}

void ProjectCoordinator::cancelOpening()
{
    // No flags are reset here. The openProject call waiting on the store resumes with the error
    // and clears them on its own failure path.
    m_projectManager->cancelOpening();
}

QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::duplicateCurrentProject(
    QString newTitle, QUrl folder)
{
    // Checked before the loading flag is raised, so a refusal without a document leaves the
    // session's state untouched.
    const std::shared_ptr<ProjectState> current = currentProjectState;
    if (!current)
        co_return std::unexpected(ProjectError::noProjectURL());
    isLoadingProject = true;
    // Saved first, so the copy carries the edits made since the last save.
    if (const auto saved = co_await saveBeforeSwitching(); !saved)
        co_return failed(saved.error());
    co_return co_await finishDuplicate(
        co_await m_projectManager->duplicateProject(current, newTitle, folder), newTitle);
}

QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::duplicateProject(
    QUrl sourceFolder, QString newTitle, QUrl folder)
{
    isLoadingProject = true;
    if (const auto saved = co_await saveBeforeSwitching(); !saved)
        co_return failed(saved.error());
    co_return co_await finishDuplicate(
        co_await m_projectManager->duplicateProject(sourceFolder, newTitle, folder), newTitle);
}

// Shared end of both duplicate operations. They raise isLoadingProject, and this lowers it,
// through failed when there is no copy.
QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::finishDuplicate(
    ProjectManager::Result<ProjectManager::Opened> copy, QString newTitle)
{
    if (!copy)
        co_return failed(copy.error());
    co_await adopt(*copy);
    m_logger.info("Duplicated project as: {}", newTitle);
    isLoadingProject = false;
    co_return Result {};
}

QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::saveCurrentProject()
{
    const std::shared_ptr<ProjectState> current = currentProjectState;
    if (!current)
        co_return std::unexpected(ProjectError::noProjectURL());
    const auto saved = co_await m_projectManager->saveProject(current);
    // The error is only returned: projectError and `alert` stay untouched, and reporting is left
    // to the caller, as closeCurrentProject does.
    if (!saved)
        co_return saved;
    m_logger.info("Saved current project");
    co_return Result {};
}

QCoro::Task<ProjectCoordinator::Result> ProjectCoordinator::closeCurrentProject()
{
    // Stopped before the save, so the loop starts no further saves of a document that is being
    // closed. The failure path below has to start it again.
    stopAutoSave();
    const std::shared_ptr<ProjectState> current = currentProjectState;
    if (current && current->mayHoldUnsavedEdits()) {
        if (const auto saved = co_await saveCurrentProject(); !saved) {
            m_logger.error("Failed to save project on close: {}", saved.error().description());
            // Closing now would drop the edits: the project stays open and autosaved.
            if (currentProjectState.get() == current)
                startAutoSave(current);
            alert.emit(ProjectAlert {ProjectAlert::Occasion::beforeClosing, saved.error()});
            co_return saved;
        }
    }
    co_await finishClosing(current);
    co_return Result {};
}

QCoro::Task<> ProjectCoordinator::closeCurrentProjectWithoutSaving()
{
    stopAutoSave();
    const std::shared_ptr<ProjectState> current = currentProjectState;
    // The flag only decides whether the loss is logged; the project closes either way.
    if (current && current->hasUnsavedChanges.get())
        m_logger.info("Closing project without its unsaved changes: {}", current->manifest->title);
    co_await finishClosing(current);
}

QCoro::Task<> ProjectCoordinator::finishClosing(std::shared_ptr<ProjectState> closed)
{
    // Another document may have become current while a save ran; only ours is closed.
    if (currentProjectState.get() == closed) {
        // Cleared before waiting for the release. Clearing afterwards could drop a document that
        // became current in the meantime. `closed` keeps the old one alive for its URL.
        currentProjectState = nullptr;
        if (closed && closed->projectURL())
            co_await m_projectManager->closeProject(*closed->projectURL());
    }
    showingProjectHub = true;
    m_logger.info("Closed current project - returning to Project Hub");
}

void ProjectCoordinator::handleAppLaunch()
{
    if (!hasOpenProject())
        showingProjectHub = true;
}

QCoro::Task<> ProjectCoordinator::handleFileOpen(QUrl url)
{
    const auto opened = co_await openProject(url);
    // Errors that isUnreportedOpenEnd picks out add nothing here. For the others the assignment
    // repeats what failed has stored, unless openProject refused before reaching it.
    if (!opened && !opened.error().isUnreportedOpenEnd()) {
        projectError = opened.error();
        m_logger.error("Failed to open file: {}", opened.error().description());
    }
}

void ProjectCoordinator::clearError()
{
    projectError = std::nullopt;
}

// Replaces m_autoSave without cancelling it, so callers run stopAutoSave first.
void ProjectCoordinator::startAutoSave(std::shared_ptr<ProjectState> document)
{
    m_autoSave = std::make_shared<platform::CancellationSource>();
    // The callback can outlast both the session and the document. QPointer turns null when the
    // session is destroyed, and the raw document pointer is only compared, never dereferenced, so
    // it does not keep the document alive. A failure of a document that is no longer current
    // raises no alert.
    const auto tell = [self = QPointer(this), saved = document.get()](const ProjectError& error) {
        if (self && self->currentProjectState.get().get() == saved)
            self->alert.emit(ProjectAlert {ProjectAlert::Occasion::autoSave, error});
    };
    // Detached: the task lives until its token is cancelled.
    [[maybe_unused]] auto loop
        = m_projectManager->enableAutoSave(std::move(document), m_autoSave->token(), tell);
}

// Does nothing when no loop runs, so it may be called repeatedly, as closing a project and then
// opening another does.
void ProjectCoordinator::stopAutoSave()
{
    if (m_autoSave)
        m_autoSave->cancel();
    m_autoSave.reset();
}

QCoro::Task<> ProjectCoordinator::applyProjectConfiguration(ProductionManagerInterface& production)
{
    const std::shared_ptr<ProjectState> document = currentProjectState;
    if (!document)
        co_return;
    // A copy, because the document's routing may change while a switch is awaited and the loop
    // iterates over the list.
    const ProjectRouting routing = document->routing;
    for (const InputSource& source : routing.inputSources) {
        // Switches are awaited one at a time in list order; sources that are no camera or have no
        // device are passed over.
        if (source.type == InputSource::SourceType::camera && source.deviceId)
            co_await production.switchProgram(*source.deviceId);
    }
    // Gives nullopt for an unset id, an id no source carries, and a source without a device. In
    // each case the production keeps its present selection.
    const auto deviceOf = [&](const std::optional<QUuid>& sourceId) -> std::optional<QString> {
        if (!sourceId)
            return std::nullopt;
        const auto found = std::find_if(routing.inputSources.begin(), routing.inputSources.end(),
            [&](const InputSource& source) { return source.id() == *sourceId; });
        return found == routing.inputSources.end() ? std::nullopt : found->deviceId;
    };
    if (const auto preview = deviceOf(routing.previewProgramMapping.previewSourceId))
        production.setSelectedPreviewCameraID(preview);
    if (const auto program = deviceOf(routing.previewProgramMapping.programSourceId))
        production.setSelectedProgramCameraID(program);
    // Read from the live document after the awaits, so edits made during the switches count.
    production.setHasUnsavedChanges(document->hasUnsavedChanges);
}

void ProjectCoordinator::saveProductionStateToProject(ProductionManagerInterface& production)
{
    const std::shared_ptr<ProjectState> document = currentProjectState;
    if (!document)
        return;
    ProjectRouting routing = document->routing;
    const auto sourceWithDevice = [&](const std::optional<QString>& deviceId) -> std::optional<QUuid> {
        // Without this return, an empty selection would equal the empty deviceId of the first
        // source that has no device, and that source would be stored.
        if (!deviceId)
            return std::nullopt;
        const auto found = std::find_if(routing.inputSources.begin(), routing.inputSources.end(),
            [&](const InputSource& source) { return source.deviceId == deviceId; });
        return found == routing.inputSources.end() ? std::nullopt : std::optional(found->id());
    };
    // If "cam2" is on program, the id of the first source whose deviceId is "cam2" is stored. A
    // camera that matches no source leaves the stored mapping as it was.
    if (const auto program = sourceWithDevice(production.selectedProgramCameraID()))
        routing.previewProgramMapping.programSourceId = program;
    if (const auto preview = sourceWithDevice(production.selectedPreviewCameraID()))
        routing.previewProgramMapping.previewSourceId = preview;
    document->routing = std::move(routing);
    document->markUnsaved();
}

} // namespace tessaroy::project
