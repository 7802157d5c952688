#include "Project/ProjectManager.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Files/DirectoryHandle.h"
#include "Platform/Files/RecursiveCopy.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/Sleep.h"
#include "Platform/Time/QtScheduler.h"
#include "Project/BundleEntry.h"
#include "Project/BundleLocks.h"
#include "Project/ProjectBundle.h"
#include "Project/VersionSnapshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include <filesystem>

namespace tessaroy::project {

namespace fs = std::filesystem;

// Executor jobs are named before they are awaited: GCC 12 destroys a closure temporary inside a
// co_await expression twice.

namespace {

// One spelling per bundle, so locks and superseding saves find each other.
QString bundleKey(const QUrl& url)
{
    return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
}

bool somethingAt(const QString& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(ProjectBundle::fileSystemPath(path), error));
}

// The outermost folder that does not exist yet on the way to `path`, which is what a
// create_directories of `path` makes and a rollback may remove.
QString firstMissingFolder(const QString& path)
{
    QString missing = path;
    for (QString parent = QFileInfo(path).absolutePath(); !somethingAt(parent) && parent != missing;
         parent = QFileInfo(parent).absolutePath())
        missing = parent;
    return missing;
}

// The empty folders from the parent of `bundle` up to `created`, which a create made for it.
void removeParentsMade(const QString& bundle, const QString& created)
{
    if (created == bundle)
        return;
    for (QString folder = QFileInfo(bundle).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        std::error_code error;
        // Only an empty folder goes: whatever was put there since stays.
        fs::remove(ProjectBundle::fileSystemPath(folder), error);
        if (error || folder == created || QFileInfo(folder).isRoot())
            return;
    }
}

// The folder that is to hold `bundle`, made when missing and held; a link on the way is followed,
// as the user chose where the project goes.
ProjectManager::Result<platform::DirectoryHandle> parentFolderOf(const QString& bundle)
{
    const QString parent = QFileInfo(bundle).absolutePath();
    std::error_code error;
    fs::create_directories(ProjectBundle::fileSystemPath(parent), error);
    if (error)
        return std::unexpected(ProjectError::fileSystem(parent, error));
    auto held = platform::DirectoryHandle::open(parent, platform::DirectoryHandle::LastLink::followed);
    if (!held)
        return std::unexpected(ProjectError::fileSystem(held.error()));
    return std::move(*held);
}

// The bundle's folder, made by this call inside `parent` and held from here on, so what is written
// into it never goes by its path: a link or another folder put there cannot take the writes.
ProjectManager::Result<platform::DirectoryHandle> newBundleFolder(
    const platform::DirectoryHandle& parent, const QString& bundle)
{
    auto made = parent.makeNewFolder(QFileInfo(bundle).fileName());
    if (made)
        return std::move(*made);
    switch (made.error().kind) {
    case platform::FileError::Kind::destinationExists:
        return std::unexpected(ProjectError::projectAlreadyExists(bundle));
    case platform::FileError::Kind::folderReplaced:
        return std::unexpected(ProjectError {ProjectError::Kind::newFolderReplaced, bundle});
    default:
        return std::unexpected(ProjectError::fileSystem(made.error()));
    }
}

} // namespace

class ProjectManager::InFlight {
public:
    explicit InFlight(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    ~InFlight() { --m_count; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    int& m_count;
};

ProjectManager::ProjectManager(platform::Scheduler& scheduler, ProjectBundle::FileWriter writer)
    : m_scheduler(scheduler)
    , m_writer(std::move(writer))
    , m_logger("app.tessaroy.project", "ProjectManager")
    , m_locks(std::make_unique<BundleLocks>())
    , m_executor(std::make_unique<platform::SerialExecutor>(QStringLiteral("app.tessaroy.project.store")))
{
}

ProjectManager::ProjectManager()
    : ProjectManager(platform::QtScheduler::shared())
{
}

ProjectManager::~ProjectManager()
{
    cancelOpening();
    // An operation under way resumes on this thread's event loop between its executor jobs; left
    // alone, a save would stop half written and wake on a store that is gone.
    while (m_operationsInFlight > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ProjectManager::cancelOpening()
{
    m_openCancellation.cancel();
    m_openCancellation = platform::CancellationSource {};
}

QString ProjectManager::sanitizeFileName(const QString& name)
{
    QString sanitized = name;
    for (QChar& character : sanitized) {
        if (QStringView(u"/:*?\"<>|").contains(character))
            character = QLatin1Char('_');
    }
    return sanitized;
}

ProjectManager::Result<QString> ProjectManager::bundlePath(const QString& folder, const QString& title)
{
    const QString name = sanitizeFileName(title);
    // Without a character besides dots the bundle would be hidden (".tsproj") or name a
    // parent; a NUL would cut the path short in the system calls.
    const bool onlyDots
        = std::all_of(name.begin(), name.end(), [](QChar c) { return c == QLatin1Char('.'); });
    if (onlyDots || name.contains(QChar(0)))
        return std::unexpected(ProjectError {ProjectError::Kind::invalidTitle, title});
    return QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char('/') + name
        + QString::fromUtf8(ProjectBundle::extension);
}

QString ProjectManager::defaultProjectsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Tessaroy Projects"));
}

QCoro::Task<ProjectManager::Result<ProjectManager::Opened>> ProjectManager::createProject(
    QString title, ProjectTemplate projectTemplate, ProjectManifest::MediaPolicy mediaPolicy, QUrl folder)
{
    const InFlight inFlight(m_operationsInFlight);
    m_logger.info("Creating new project: {}", title);
    const auto path = bundlePath(folder.toLocalFile(), title);
    if (!path)
        co_return std::unexpected(path.error());
    const QString bundle = *path;

    // Returns the outermost folder this call made, for the rollback.
    auto job = [this, bundle]() -> Result<QString> {
        if (somethingAt(bundle))
            return std::unexpected(ProjectError::projectAlreadyExists(bundle));
        if (m_locks->holds(bundle))
            return std::unexpected(ProjectError {ProjectError::Kind::projectLocked, bundle});
        const QString created = firstMissingFolder(bundle);
        auto result = [&]() -> Result<void> {
            const auto parent = parentFolderOf(bundle);
            if (!parent)
                return std::unexpected(parent.error());
            auto made = newBundleFolder(*parent, bundle);
            if (!made)
                return std::unexpected(made.error());
            const auto held = m_locks->acquire(bundle, std::move(*made));
            if (!held) {
                std::ignore = made->removeEntirely(bundle);
                return std::unexpected(held.error());
            }
            for (const QString& name : ProjectBundle::folders()) {
                if (auto folderMade = (*held)->makeFolder(name); !folderMade)
                    return std::unexpected(ProjectError::fileSystem(folderMade.error()));
            }
            return {};
        }();
        if (!result) {
            discardMadeBundle(bundle, created);
            return std::unexpected(result.error());
        }
        return created;
    };
    const auto made = co_await m_executor->run(std::move(job));
    if (!made)
        co_return std::unexpected(made.error());

    auto document = std::make_shared<ProjectState>(projectTemplate);
    document->setProjectURL(QUrl::fromLocalFile(bundle));
    ProjectManifest manifest = document->manifest;
    manifest.title = title;
    manifest.mediaPolicy = mediaPolicy;
    document->manifest = std::move(manifest);

    const auto saved = co_await saveProject(document);
    if (!saved) {
        const QString created = *made;
        auto rollback = [this, bundle, created] { discardMadeBundle(bundle, created); };
        co_await m_executor->run(std::move(rollback));
        co_return std::unexpected(saved.error());
    }
    startThumbnail(bundle);
    m_logger.info("Project created successfully at: {}", bundle);
    co_return Opened {document, {}};
}

QCoro::Task<ProjectManager::Result<ProjectManager::Opened>> ProjectManager::openProject(QUrl folder)
{
    const InFlight inFlight(m_operationsInFlight);
    const QString bundle = bundleKey(folder);
    m_logger.info("Opening project at: {}", bundle);
    BundleReadNotes notes;
    std::shared_ptr<PreparedProduction> prepared;
    auto job = [this, bundle, &notes, &prepared, preparer = m_preparer,
                   cancel = m_openCancellation.token()]() -> Result<BundleRecords> {
        if (!ProjectBundle::isProjectBundle(bundle))
            return std::unexpected(
                ProjectError::missingRequiredFile(QString::fromUtf8(ProjectBundle::manifestFile)));
        const bool alreadyHeld = m_locks->holds(bundle);
        const auto locked = m_locks->acquire(bundle);
        if (!locked)
            return std::unexpected(locked.error());
        const platform::DirectoryHandle& folder = **locked;
        auto read = [&]() -> Result<BundleRecords> {
            // A document of this store still saves into the folder it holds.
            if (!folder.isAt(bundle))
                return std::unexpected(ProjectError {ProjectError::Kind::folderReplaced, bundle});
            if (auto valid = ProjectBundle::validate(folder); !valid)
                return std::unexpected(valid.error());
            // Leftovers of writers that died mid-write; a live writer's file is left alone.
            platform::removeStaleTemporaryFiles(folder);
            if (const auto thumbnails = BundleEntry::openFolder(folder, QStringLiteral("thumbnails")))
                platform::removeStaleTemporaryFiles(*thumbnails);
            // Out of memory decoding a record must still end the open with its reason: an exception
            // escaping here would leave the caller's open waiting for good.
            try {
                auto records = ProjectBundle::read(folder, &notes, cancel);
                if (records && preparer) {
                    prepared = preparer(records->production, cancel);
                    if (cancel.isCancelled())
                        return std::unexpected(ProjectError {ProjectError::Kind::openCancelled, {}});
                }
                return records;
            } catch (const std::exception& error) {
                return std::unexpected(
                    ProjectError {ProjectError::Kind::loadFailed, QString::fromUtf8(error.what())});
            }
        }();
        if (!read && !alreadyHeld)
            m_locks->release(bundle);
        return read;
    };
    auto records = co_await m_executor->run(std::move(job));
    if (!records)
        co_return std::unexpected(records.error());
    if (notes.migratedFrom)
        m_logger.info("Migrating project schema from version {} to 1", *notes.migratedFrom);
    for (const ProjectError& lost : notes.leftOut)
        m_logger.error("{}", lost.description());

    // Moved, not copied: the main thread takes the records as they were read.
    auto document = std::make_shared<ProjectState>(std::move(records->manifest), std::move(records->timeline),
        std::move(records->routing), std::move(records->mixer), std::move(records->effects),
        std::move(records->mediaReferences), std::move(records->production));
    document->setProjectURL(QUrl::fromLocalFile(bundle));
    document->setPreparedProduction(std::move(prepared));
    document->markSaved();
    m_logger.info("Project opened successfully");
    co_return Opened {document, notes.leftOut};
}

QCoro::Task<ProjectManager::Result<void>> ProjectManager::saveProject(Document document)
{
    const InFlight inFlight(m_operationsInFlight);
    if (!document->projectURL())
        co_return std::unexpected(ProjectError::noProjectURL());
    const QString bundle = bundleKey(*document->projectURL());
    m_logger.info("Saving project: {}", document->manifest->title);
    // The records as the last edit left them, not as an earlier encode did.
    if (const auto settled = co_await document->pendingEdits.settled(); !settled)
        co_return std::unexpected(settled.error());

    // A newer save of the same bundle supersedes this one at its next check.
    const auto operation = std::make_shared<SaveOperation>();
    if (const auto running = m_saveOperations.value(bundle)) {
        running->supersededBy = operation;
        running->cancellation.cancel();
    }
    m_saveOperations.insert(bundle, operation);
    const auto finish = [&](Result<void> result) {
        if (m_saveOperations.value(bundle) == operation)
            m_saveOperations.remove(bundle);
        operation->outcome.send(result);
        return result;
    };
    const auto superseded = [&] { return operation->cancellation.isCancelled(); };

    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto snapshotJob = [this, bundle, now]() -> Result<void> {
        std::optional<platform::DirectoryHandle> opened;
        const auto folder = bundleFolder(bundle, opened);
        if (!folder)
            return std::unexpected(folder.error());
        const platform::DirectoryHandle& held = **folder;
        // Before anything else changes: a save cut short below must be found out on opening.
        if (auto named = ProjectBundle::nameStoredRecords(held, m_writer); !named)
            return named;
        // A mix of two saves is worth no snapshot; taking one would only push whole ones out.
        if (ProjectBundle::isProjectBundle(held) && !ProjectBundle::holdsWholeSave(held))
            return {};
        const auto versions = VersionSnapshots::versionsFolderOf(held);
        if (!versions)
            return std::unexpected(versions.error());
        m_versionCounter = std::max(m_versionCounter, VersionSnapshots::nextNumber(*versions));
        const QString name = VersionSnapshots::snapshotName(m_versionCounter, now);
        if (auto taken = VersionSnapshots::take(held, *versions, name); !taken)
            return taken;
        ++m_versionCounter;
        return VersionSnapshots::prune(*versions, maxVersionHistory);
    };
    const auto snapshot = co_await m_executor->run(std::move(snapshotJob));
    if (!snapshot)
        co_return finish(snapshot);
    if (superseded())
        co_return finish(co_await outcomeOfNewerSave(operation));

    BundleRecords records {document->manifest, document->timeline, document->routing, document->mixer,
        document->effects, document->mediaReferences, document->production};
    const std::uint64_t revision = document->revision();
    auto writeJob = [this, bundle, records = std::move(records)]() -> Result<void> {
        std::optional<platform::DirectoryHandle> opened;
        const auto folder = bundleFolder(bundle, opened);
        if (!folder)
            return std::unexpected(folder.error());
        return ProjectBundle::write(**folder, records, m_writer);
    };
    const auto written = co_await m_executor->run(std::move(writeJob));
    if (!written)
        co_return finish(written);
    if (superseded())
        co_return finish(co_await outcomeOfNewerSave(operation));
    document->markSaved(revision);
    m_logger.info("Project saved successfully");
    co_return finish({});
}

QCoro::Task<ProjectManager::Result<void>> ProjectManager::outcomeOfNewerSave(
    std::shared_ptr<SaveOperation> operation)
{
    const std::shared_ptr<SaveOperation> newer = operation->supersededBy;
    auto outcome = co_await newer->outcome.receive();
    co_return outcome.value_or(std::unexpected(ProjectError {ProjectError::Kind::cancelled, {}}));
}

QCoro::Task<> ProjectManager::enableAutoSave(Document document, platform::CancellationToken token,
    AutoSaveFailureHandler onFailure, std::chrono::duration<double> interval)
{
    const auto step = std::chrono::duration_cast<std::chrono::nanoseconds>(interval);
    // A failure that lasts is handed on once, not at every pass.
    std::optional<ProjectError> handedOn;
    while (!token.isCancelled()) {
        // A cancelled sleep returns before `this` is touched again, so the loop may outlive us.
        if (!co_await platform::sleepFor(m_scheduler, step, token))
            co_return;
        if (!document->hasUnsavedChanges.get() || !document->isAutoSaveEnabled.get())
            continue;
        const auto saved = co_await saveProject(document);
        if (saved) {
            m_logger.debug("Auto-save completed");
            handedOn.reset();
            continue;
        }
        m_logger.error("Auto-save failed: {}", saved.error().description());
        if (saved.error().kind == ProjectError::Kind::cancelled || saved.error() == handedOn)
            continue;
        handedOn = saved.error();
        if (onFailure)
            onFailure(saved.error());
    }
}

QCoro::Task<ProjectManager::Result<ProjectManager::Opened>> ProjectManager::duplicateProject(
    Document source, QString newTitle, QUrl folder)
{
    if (!source->projectURL())
        co_return std::unexpected(ProjectError::noProjectURL());
    co_return co_await duplicateProject(*source->projectURL(), std::move(newTitle), std::move(folder));
}

QCoro::Task<ProjectManager::Result<ProjectManager::Opened>> ProjectManager::duplicateProject(
    QUrl sourceFolder, QString newTitle, QUrl folder)
{
    const InFlight inFlight(m_operationsInFlight);
    m_logger.info("Duplicating project: {}", newTitle);
    const auto path = bundlePath(folder.toLocalFile(), newTitle);
    if (!path)
        co_return std::unexpected(path.error());
    const QString target = *path;
    const QString source = bundleKey(sourceFolder);

    auto job = [this, source, target]() -> Result<void> {
        // The folder checked is the folder copied, held from the check to the end of the copy.
        std::optional<platform::DirectoryHandle> opened;
        const auto folder = bundleFolder(source, opened);
        if (!folder)
            return std::unexpected(folder.error());
        if (!ProjectBundle::isProjectBundle(**folder))
            return std::unexpected(
                ProjectError::missingRequiredFile(QString::fromUtf8(ProjectBundle::manifestFile)));
        // The copy would take a pipe or a device among the records as it reads them, and never end.
        if (auto checked = ProjectBundle::checkEntries(**folder); !checked)
            return checked;
        if (somethingAt(target))
            return std::unexpected(ProjectError::projectAlreadyExists(target));
        if (m_locks->holds(target))
            return std::unexpected(ProjectError {ProjectError::Kind::projectLocked, target});
        const auto parent = parentFolderOf(target);
        if (!parent)
            return std::unexpected(parent.error());
        if (parent->isInside(**folder))
            return std::unexpected(ProjectError::fileSystem(
                platform::FileError {platform::FileError::Kind::destinationInsideSource, target}));
        // The copy goes into the folder made here, by its descriptor, and opens from it: its path
        // is only checked, never followed again.
        auto copy = newBundleFolder(*parent, target);
        if (!copy)
            return std::unexpected(copy.error());
        const auto copied = platform::copyFolderContents(**folder, *copy);
        const bool replaced = !copy->isAt(target);
        if (copied && !replaced) {
            if (const auto held = m_locks->acquire(target, std::move(*copy)); !held) {
                std::ignore = copy->removeEntirely(target);
                return std::unexpected(held.error());
            }
            return {};
        }
        // A half copy would block the title for the next attempt.
        std::ignore = copy->removeEntirely(target);
        if (replaced)
            return std::unexpected(ProjectError {ProjectError::Kind::newFolderReplaced, target});
        return std::unexpected(ProjectError::fileSystem(copied.error()));
    };
    const auto copied = co_await m_executor->run(std::move(job));
    if (!copied)
        co_return std::unexpected(copied.error());

    // A copy that does not open or save would keep the source's id and title and block the next
    // try: it goes again, through the folder this store made and holds.
    const auto discardCopy = [this, target] { discardMadeBundle(target, target); };
    const auto opened = co_await openProject(QUrl::fromLocalFile(target));
    if (!opened) {
        co_await m_executor->run(discardCopy);
        co_return std::unexpected(opened.error());
    }
    const Document document = opened->document;
    ProjectManifest manifest = document->manifest;
    manifest.title = newTitle;
    manifest.projectId = QUuid::createUuid();
    manifest.createdAt = QDateTime::currentDateTimeUtc();
    manifest.updatedAt = QDateTime::currentDateTimeUtc();
    document->manifest = std::move(manifest);
    document->markUnsaved();

    const auto saved = co_await saveProject(document);
    if (!saved) {
        co_await m_executor->run(discardCopy);
        co_return std::unexpected(saved.error());
    }
    startThumbnail(target);
    m_logger.info("Project duplicated successfully");
    co_return Opened {document, opened->leftOut};
}

QCoro::Task<ProjectManager::Result<void>> ProjectManager::deleteProject(QUrl folder)
{
    const InFlight inFlight(m_operationsInFlight);
    const QString bundle = bundleKey(folder);
    m_logger.info("Deleting project at: {}", bundle);
    auto job = [this, bundle]() -> Result<bool> {
        m_locks->release(bundle);
        if (!somethingAt(bundle))
            return false;
        // The path may come from a stored list: only a project bundle goes to the trash.
        if (!ProjectBundle::isProjectBundle(bundle))
            return std::unexpected(
                ProjectError::missingRequiredFile(QString::fromUtf8(ProjectBundle::manifestFile)));
        if (auto trashed = platform::moveToTrash(bundle); !trashed)
            return std::unexpected(ProjectError::fileSystem(trashed.error()));
        return true;
    };
    const auto moved = co_await m_executor->run(std::move(job));
    if (!moved)
        co_return std::unexpected(moved.error());
    if (*moved)
        m_logger.info("Project moved to trash");
    co_return Result<void> {};
}

QCoro::Task<> ProjectManager::closeProject(QUrl folder)
{
    const InFlight inFlight(m_operationsInFlight);
    const QString bundle = bundleKey(folder);
    auto job = [this, bundle] { m_locks->release(bundle); };
    co_await m_executor->run(std::move(job));
}

void ProjectManager::startThumbnail(const QString& bundle)
{
    m_executor->post([this, bundle] {
        std::optional<platform::DirectoryHandle> opened;
        const auto folder = bundleFolder(bundle, opened);
        const auto written = folder ? ProjectBundle::writePlaceholderThumbnail(**folder)
                                    : std::expected<void, ProjectError>(std::unexpected(folder.error()));
        if (!written)
            m_logger.error("Failed to save project thumbnail: {}", written.error().description());
    });
}

void ProjectManager::discardMadeBundle(const QString& bundle, const QString& created)
{
    if (const platform::DirectoryHandle* held = m_locks->held(bundle))
        std::ignore = held->removeEntirely(bundle);
    m_locks->release(bundle);
    removeParentsMade(bundle, created);
}

ProjectManager::Result<const platform::DirectoryHandle*> ProjectManager::bundleFolder(
    const QString& bundle, std::optional<platform::DirectoryHandle>& opened) const
{
    if (const platform::DirectoryHandle* held = m_locks->held(bundle)) {
        // Through the descriptor the work would reach the folder opened, wherever it lies now, while
        // the operator's path names another: nothing is written at all.
        if (!held->isAt(bundle))
            return std::unexpected(ProjectError {ProjectError::Kind::folderReplaced, bundle});
        return held;
    }
    auto folder = BundleEntry::openRoot(bundle);
    if (!folder)
        return std::unexpected(folder.error());
    opened = std::move(*folder);
    return &*opened;
}

} // namespace tessaroy::project
