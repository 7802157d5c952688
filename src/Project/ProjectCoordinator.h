// The current-project session: the one object through which the shell, the project hub, the
// new-project sheet and the main window create, open, save, close and duplicate the open
// project. It keeps which document is current, the loading and error flags and the autosave
// loop of the current document; its store does the file work. A save the session makes on its
// own never drops edits: when it fails, the document stays current and `alert` tells it.
// Created once by the application and kept for the life of the process; main thread only.
#pragma once

#include "Platform/Log/Logger.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Time/Scheduler.h"
#include "Project/ProjectAlert.h"
#include "Project/ProjectError.h"
#include "Project/ProjectManager.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectState.h"
#include "Project/ProjectTemplate.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QUrl>

#include <expected>
#include <memory>
#include <optional>

namespace tessaroy::project {

class ProductionManagerInterface;

class ProjectCoordinator final : public QObject, public platform::ObservableObject {
public:
    using Result = std::expected<void, ProjectError>;

    explicit ProjectCoordinator(QObject* parent = nullptr);
    // `scheduler` times autosave; a manual clock in tests.
    explicit ProjectCoordinator(platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~ProjectCoordinator() override;

    platform::Published<std::shared_ptr<ProjectState>> currentProjectState {this};
    platform::Published<bool> showingProjectHub {this, false};
    platform::Published<bool> isLoadingProject {this, false};
    // The name of the bundle the store is reading, while an open reads it. It is cleared after
    // `projectError` has taken the open's failure, so a watcher sees why it ended.
    platform::Published<std::optional<QString>> openingProject {this};
    platform::Published<std::optional<ProjectError>> projectError {this};
    // What the user must hear of and no caller reports (the shell shows it).
    platform::Signal<ProjectAlert> alert;

    bool hasOpenProject() const { return currentProjectState.get() != nullptr; }
    std::optional<QString> errorMessage() const;

    // Each of the three saves the current document first when it has unsaved changes, and
    // leaves the session as it was when the store fails. When that save fails, nothing is
    // switched: the operation fails with saveFailed and `alert` tells it.
    QCoro::Task<Result> createNewProject(QString title, ProjectTemplate projectTemplate,
        ProjectManifest::MediaPolicy mediaPolicy, QUrl folder);
    // While another open is loading, a second one is refused with openInProgress and changes
    // nothing (not even projectError).
    QCoro::Task<Result> openProject(QUrl folder);
    // Ends the open under way, also in the middle of a record: it fails with openCancelled and the
    // session stays as it was.
    void cancelOpening();
    QCoro::Task<Result> duplicateCurrentProject(QString newTitle, QUrl folder);
    // The hub's duplicate of a recent project: the copy of `sourceFolder` becomes current.
    QCoro::Task<Result> duplicateProject(QUrl sourceFolder, QString newTitle, QUrl folder);
    // Makes `document` current and starts its autosave; the previous one is released.
    void openProject(std::shared_ptr<ProjectState> document);

    QCoro::Task<Result> saveCurrentProject();
    // Saves unsaved changes first; when that fails the project stays open (and autosaved), the
    // failure goes to `alert` and is returned.
    QCoro::Task<Result> closeCurrentProject();
    // Closes without saving, dropping what is not on disk: for the user who was told that the
    // save failed and chose to close anyway.
    QCoro::Task<> closeCurrentProjectWithoutSaving();

    // What the production makes of the records of every bundle opened from now on, off the main thread.
    void setProductionPreparer(PreparedProduction::Preparer preparer)
    {
        m_projectManager->setProductionPreparer(std::move(preparer));
    }

    void handleAppLaunch();
    // A project folder handed in from outside; failures land in projectError only.
    QCoro::Task<> handleFileOpen(QUrl url);
    void clearError();

    // Puts the document's preview and program cameras on the production.
    QCoro::Task<> applyProjectConfiguration(ProductionManagerInterface& production);
    // Writes the production's preview and program cameras back into the document's routing.
    void saveProductionStateToProject(ProductionManagerInterface& production);

private:
    QCoro::Task<Result> saveBeforeSwitching();
    // Drops `closed` when it is still current, releases its bundle and shows the hub.
    QCoro::Task<> finishClosing(std::shared_ptr<ProjectState> closed);
    // Makes the document current; returns the replaced bundle to release.
    std::optional<QUrl> makeCurrent(std::shared_ptr<ProjectState> document);
    // makeCurrent, then waits until the replaced bundle is released; tells what the opening left out.
    QCoro::Task<> adopt(ProjectManager::Opened opened);
    // The end of a create, open or duplicate that did not happen.
    Result failed(const ProjectError& error);
    QCoro::Task<Result> finishDuplicate(
        ProjectManager::Result<ProjectManager::Opened> copy, QString newTitle);
    void startAutoSave(std::shared_ptr<ProjectState> document);
    void stopAutoSave();

    platform::Logger m_logger;
    std::shared_ptr<platform::CancellationSource> m_autoSave;
    bool m_opening = false;
    // Last: destroyed first, while the session is whole, because it waits for the saves still
    // running and they resume the session's operations.
    std::unique_ptr<ProjectManager> m_projectManager;
};

} // namespace tessaroy::project
