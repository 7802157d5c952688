// The project store: creates, opens, saves, duplicates and deletes project bundles, keeps
// version snapshots and runs the autosave loop. Operations are called from the main thread,
// where the documents live; all file work runs one job at a time on the store's own executor,
// so the main thread never touches the disk. A bundle is locked (flock) from open or create
// until closeProject, so a second opener, in this process or another, is refused.
// Owned by the current-project session for the life of the application; the project hub makes
// a short-lived one to delete a project. Destroying it waits, on the main thread's event loop,
// for the operations still running, so a save under way reaches the disk; an autosave loop is
// cancelled before.
#pragma once

#include "Platform/Log/Logger.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/Scheduler.h"
#include "Project/PreparedProduction.h"
#include "Project/ProjectBundle.h"
#include "Project/ProjectError.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectState.h"
#include "Project/ProjectTemplate.h"

#include <qcoro/qcorotask.h>

#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::project {

class BundleLocks;

class ProjectManager {
public:
    using Document = std::shared_ptr<ProjectState>;
    template<class T>
    using Result = std::expected<T, ProjectError>;
    // A document handed back by create, open and duplicate. (A bare shared_ptr inside an
    // expected trips GCC 12 in the coroutine library's awaiter.)
    struct Opened {
        Document document;
        // What the bundle held but the opening had to leave out, for the user to hear of.
        QList<ProjectError> leftOut;
    };
    using AutoSaveFailureHandler = std::function<void(const ProjectError&)>;

    static constexpr int maxVersionHistory = 50;
    static constexpr std::chrono::duration<double> defaultAutoSaveInterval {5.0};

    // `scheduler` times the autosave loop; a manual clock in tests. `writer` writes the records
    // and save sets of every save (on the store's executor); tests hand in one that fails.
    explicit ProjectManager(
        platform::Scheduler& scheduler, ProjectBundle::FileWriter writer = platform::writeFileAtomicallyIn);
    ProjectManager();
    ~ProjectManager();
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    // A new bundle `sanitizeFileName(title)`.tsproj inside `folder` (made when missing, a link on
    // the way followed), made by this call and held by its descriptor from then on, filled from
    // the template, saved once and locked. A failure removes what this call created.
    QCoro::Task<Result<Opened>> createProject(QString title, ProjectTemplate projectTemplate,
        ProjectManifest::MediaPolicy mediaPolicy, QUrl folder);
    // Reads the bundle at `folder` into a new document marked saved, and locks it. A link at the
    // path is followed once: the folder it leads to is held from then on, and a save once the
    // path leads elsewhere is refused (folderReplaced). A bundle with a link, device, pipe or
    // socket among its records and folders is refused, naming the entry; a failed open, whatever
    // its reason, comes back as an error and leaves the bundle unlocked.
    QCoro::Task<Result<Opened>> openProject(QUrl folder);
    // Runs on the executor for every bundle an open reads, after its records, so the production's
    // share of the records reaches the main thread decoded (ProjectState::takePreparedProduction).
    void setProductionPreparer(PreparedProduction::Preparer preparer) { m_preparer = std::move(preparer); }
    // Ends the opens under way, also in the middle of a record's parse, as openCancelled; later
    // opens go ahead. Destroying the store does the same, so an open never holds up the program's exit.
    void cancelOpening();
    // Snapshots the bundle's files, then writes the document's records; a newer save of the same
    // bundle supersedes this one, which then ends with the newer one's result (it writes the
    // document as it is by then, so the caller's edits are in it). A bundle without a save set is
    // given one first; a bundle whose records are not one save's (a save cut short) is not
    // snapshotted, since the newest whole snapshot is what it opens as.
    QCoro::Task<Result<void>> saveProject(Document document);
    // Every `interval`, saves the document when it has unsaved changes and autosave is on; a
    // failed pass is logged and handed to `onFailure` (not one superseded by a newer save), and
    // the loop goes on. Returns when `token` is cancelled; a save under way finishes first.
    QCoro::Task<> enableAutoSave(Document document, platform::CancellationToken token,
        AutoSaveFailureHandler onFailure = {},
        std::chrono::duration<double> interval = defaultAutoSaveInterval);
    // Copies the source's bundle as stored into `folder` under `newTitle`, opens the copy with
    // a new identity and saves it. The copy makes its folder itself and holds it by its descriptor
    // to the end: anything there already is refused (projectAlreadyExists), a folder moved or
    // replaced while it is filled loses what was copied into it (newFolderReplaced), and the copy
    // opens from the folder held, so nothing is ever written elsewhere.
    QCoro::Task<Result<Opened>> duplicateProject(Document source, QString newTitle, QUrl folder);
    QCoro::Task<Result<Opened>> duplicateProject(QUrl sourceFolder, QString newTitle, QUrl folder);
    // Moves the bundle to the trash; nothing at the path is no error, a folder that is not a
    // project bundle is refused.
    QCoro::Task<Result<void>> deleteProject(QUrl folder);
    // Releases this store's lock on the bundle.
    QCoro::Task<> closeProject(QUrl folder);

    // The title with / : * ? " < > | replaced by "_", character by character.
    static QString sanitizeFileName(const QString& name);
    // `folder`/`sanitizeFileName(title)`.tsproj, or invalidTitle when that would be hidden or
    // not a plain child of `folder`.
    static Result<QString> bundlePath(const QString& folder, const QString& title);
    // "Tessaroy Projects" in the user's documents folder (the home folder when there is none).
    static QString defaultProjectsFolder();

private:
    // Counts an operation from its start to its end, so the destructor can wait for it.
    class InFlight;
    // One save of a bundle: the newer save that supersedes it cancels it and hands it its result.
    struct SaveOperation {
        platform::CancellationSource cancellation;
        std::shared_ptr<SaveOperation> supersededBy;
        platform::Channel<Result<void>> outcome;
    };

    // The result of the save that superseded `operation`, once that one has ended.
    static QCoro::Task<Result<void>> outcomeOfNewerSave(std::shared_ptr<SaveOperation> operation);

    void startThumbnail(const QString& bundle);
    // Executor only. Undoes a create: the bundle's folder, held, is emptied and removed through its
    // descriptor and unlocked, then the empty folders made for it up to `created` go.
    void discardMadeBundle(const QString& bundle, const QString& created);
    // Executor only. The folder this store holds for the bundle, refused (folderReplaced) when the
    // path names another folder by now; a bundle it does not hold is opened into `opened`.
    Result<const platform::DirectoryHandle*> bundleFolder(
        const QString& bundle, std::optional<platform::DirectoryHandle>& opened) const;

    platform::Scheduler& m_scheduler;
    // Called on the executor only.
    const ProjectBundle::FileWriter m_writer;
    platform::Logger m_logger;
    // Main thread: handed to each open's job.
    PreparedProduction::Preparer m_preparer;
    // Main thread: cancels the opens started since the last cancelOpening.
    platform::CancellationSource m_openCancellation;
    // Main thread: the save in flight per bundle path, so a newer one can supersede it.
    QMap<QString, std::shared_ptr<SaveOperation>> m_saveOperations;
    // Executor only.
    std::unique_ptr<BundleLocks> m_locks;
    int m_versionCounter = 0;
    // Main thread: operations started and not yet ended.
    int m_operationsInFlight = 0;
    // Last member: destroyed first, so its draining jobs still see the state above.
    std::unique_ptr<platform::SerialExecutor> m_executor;
};

} // namespace tessaroy::project
