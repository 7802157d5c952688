/*
 * Brings media files into a project, finds them again later and gathers linked ones into the
 * project folder. Blocking file work runs as jobs on one serial executor, while the coroutines
 * around it probe durations, report progress and change the document. An import prepares each
 * file, queues its thumbnail and adds the references to the document at the end. Resolving,
 * thumbnails and collecting share one blocking lookup, `resolveNow`, so they agree on where a
 * reference leads. The state sits behind a shared pointer that running coroutines copy, so they
 * can outlast the manager.
 */
#include "Media/MediaManager.h"

#include "Media/MediaFileIdentity.h"
#include "Media/MediaFileType.h"
#include "Media/MediaThumbnailMaker.h"
#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Media/MediaDurationProbe.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Project/ProjectState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tessaroy::media {

using platform::logPublic;
using Reference = project::ProjectMediaReference;
// Told of a copy's progress on the thread that copies: bytes copied so far, and of how many.
using CopyReporter = std::function<void(qint64, qint64)>;

// Each coroutine that uses the executor takes its own pointer to this before it first suspends and
// never goes back to `this` afterwards.
struct MediaManager::Shared {
    std::shared_ptr<platform::SerialExecutor> executor
        = std::make_shared<platform::SerialExecutor>(QStringLiteral("tessaroy.media.library"));
    // Ids in the order their thumbnails were queued; an id stays here after its thumbnail is done.
    // The import coroutine appends to it, never a job on the executor.
    QList<QUuid> thumbnailTasks;
};

namespace {

const platform::Logger& log()
{
    static const platform::Logger logger("app.tessaroy.project", "MediaManager");
    return logger;
}

QString policyText(MediaManager::Policy policy)
{
    return policy == MediaManager::Policy::link ? QStringLiteral("link") : QStringLiteral("copy");
}

// `exists()` follows links and is false for one whose target is gone. The second test makes such a
// link count as taken, since a new file could not be created under its name.
bool anythingAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies a file without overwriting: an item already at `destination` fails the copy, and a copy
// that fails takes away what it wrote. `copied` hears of every `copyProgressStep` bytes.
std::expected<void, MediaError> copyFile(
    const QString& source, const QString& destination, const CopyReporter& copied = {})
{
    // Only a file, checked on what is read: reading a pipe dropped on the window would hold the
    // executor for ever.
    const auto in = platform::RegularFile::open(source, platform::LastLink::followed);
    if (!in) {
        const auto kind = in.error().kind;
        return std::unexpected(MediaError::copyFailed(kind == platform::FileError::Kind::notFound
                ? QStringLiteral("No file at this path.")
                : kind == platform::FileError::Kind::notARegularFile ? QStringLiteral("Not a file.")
                                                                     : in.error().description()));
    }
    QFile out(destination);
    // `NewOnly` lets the file system refuse a name that is taken, even one taken after
    // `resolveFileNameConflict` looked.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return std::unexpected(MediaError::copyFailed(out.errorString()));
    // Set up only once the file has been created here; earlier, a refused open would delete the
    // item that was already at the destination.
    auto removeUnfinished = qScopeGuard([&out] { out.remove(); });
    const qint64 total = in->sizeBytes();
    constexpr qint64 step = MediaManager::copyProgressStep;
    qint64 done = 0;
    // Ends at the first empty read, not at `total`, which is only passed on to the reporter.
    while (true) {
        const auto piece = in->readAt(done, step);
        if (!piece)
            return std::unexpected(MediaError::copyFailed(piece.error().description()));
        if (piece->isEmpty())
            break;
        if (out.write(*piece) != piece->size())
            return std::unexpected(MediaError::copyFailed(out.errorString()));
        const qint64 read = piece->size();
        done += read;
        // Whole-number division shows when a step boundary was crossed. With a step of 8, going
        // from 0 to 8 reports (1 > 0), while a last piece of 3 does not (11 / 8 is still 1). A
        // file shorter than one step is therefore never reported.
        if (copied && done / step > (done - read) / step)
            copied(done, total);
    }
    // Buffered bytes may fail to reach the file only now, so this comes before the guard is
    // dismissed and a failure still removes the copy.
    if (!out.flush())
        return std::unexpected(MediaError::copyFailed(out.errorString()));
    out.setPermissions(QFile::permissions(source));
    removeUnfinished.dismiss();
    return {};
}

bool needsDuration(Reference::MediaType type)
{
    return type == Reference::MediaType::video || type == Reference::MediaType::audio;
}

// Where a reference leads now, blocking. Logs only a bookmark that cannot be read.
std::optional<MediaManager::Resolution> resolveNow(const Reference& reference, const QString& projectFolder)
{
    // A copied file is found only through its path relative to the project folder.
    // `pathInsideBundle` also accepts a path with nothing at it, hence the separate test for
    // existence.
    if (!reference.isLinked) {
        if (!reference.relativePath)
            return std::nullopt;
        const auto path = MediaManager::pathInsideBundle(projectFolder, *reference.relativePath);
        if (!path || !QFileInfo::exists(*path))
            return std::nullopt;
        return MediaManager::Resolution {QUrl::fromLocalFile(*path)};
    }
    // For a linked file the bookmark is tried first and the plain absolute path second. If a file
    // was edited in place, its size or time no longer matches, so the bookmark is stale; the
    // absolute path still finds the file, and the result carries a renewed bookmark for it.
    bool stale = false;
    if (reference.fileBookmark) {
        const auto identity = MediaFileIdentity::fromBookmark(*reference.fileBookmark);
        if (!identity) {
            log().error("Failed to resolve bookmark for {}: {}", reference.fileName,
                logPublic(QStringLiteral("The bookmark data is damaged.")));
            // Damaged bytes do not end the lookup, as the absolute path may still lead to the
            // file.
            stale = true;
        } else if (const auto now = MediaFileIdentity::of(identity->path); now && identity->matches(*now)) {
            return MediaManager::Resolution {QUrl::fromLocalFile(identity->path)};
        } else {
            stale = true;
        }
    }
    if (!reference.absolutePath || reference.absolutePath->isEmpty())
        return std::nullopt;
    const auto found = MediaFileIdentity::of(*reference.absolutePath);
    if (!found)
        return std::nullopt;
    MediaManager::Resolution resolution {QUrl::fromLocalFile(*reference.absolutePath), stale};
    // Also covers a linked reference that never had a bookmark: it gets its first one, though
    // `stale` stays false.
    if (stale || !reference.fileBookmark)
        resolution.renewedBookmark = found->bookmark();
    return resolution;
}

// One file of an import up to its metadata, blocking; the duration follows on the caller.
std::expected<Reference, MediaError> prepareSingle(const QString& source, const QString& mediaFolder,
    MediaManager::Policy policy, const CopyReporter& copied)
{
    const QString fileName = QFileInfo(source).fileName();
    Reference reference(source, fileName, MediaManager::determineMediaType(QUrl::fromLocalFile(source)),
        policy == MediaManager::Policy::link);
    if (policy == MediaManager::Policy::link) {
        // The identity doubles as the test that the file is there, before anything is recorded.
        const auto identity = MediaFileIdentity::of(source);
        if (!identity)
            return std::unexpected(
                MediaError::metadataExtractionFailed(QStringLiteral("No file at this path.")));
        reference.fileBookmark = identity->bookmark();
        reference.absolutePath = source;
    } else {
        const QString destination
            = MediaManager::resolveFileNameConflict(QDir(mediaFolder).filePath(fileName));
        if (auto done = copyFile(source, destination, copied); !done)
            return std::unexpected(done.error());
        // The name is taken from the destination, which may have gained a number: a second
        // "clip.mov" is recorded as "clip_1.mov".
        const QString finalName = QFileInfo(destination).fileName();
        reference.fileName = finalName;
        reference.relativePath = MediaManager::mediaFolderName + u'/' + finalName;
    }
    // Measured on the source under both policies: `copyFile` does not carry over the modification
    // time, so the copy would show the time of the import.
    if (auto measured = MediaManager::readFileMetadata(reference, source); !measured)
        return std::unexpected(measured.error());
    return reference;
}

// Draws and writes one thumbnail, blocking. The write is atomic; nothing is logged for an item
// whose file or picture cannot be had.
void writeThumbnail(const Reference& reference, const QString& projectFolder)
{
    // Looked up afresh, because the job may run well after the import queued it and the file may
    // have gone since.
    const auto resolution = resolveNow(reference, projectFolder);
    if (!resolution)
        return;
    const QString path = resolution->url.toLocalFile();
    std::optional<QImage> image;
    switch (reference.mediaType) {
    case Reference::MediaType::video: {
        auto frame = MediaThumbnailMaker::videoThumbnail(path);
        if (!frame) {
            log().error(
                "Failed to generate thumbnail for {}: {}", reference.fileName, logPublic(frame.error()));
            return;
        }
        image = std::move(*frame);
        break;
    }
    case Reference::MediaType::image:
        image = MediaThumbnailMaker::imageThumbnail(path);
        break;
    case Reference::MediaType::audio:
        // The same call for every sound, with no path passed; the lookup above must still have
        // found the file.
        image = MediaThumbnailMaker::audioThumbnail();
        break;
    }
    if (!image)
        return;
    const auto png = MediaThumbnailMaker::pngData(*image);
    if (!png)
        return;
    const auto written
        = platform::writeFileAtomically(MediaManager::thumbnailPath(projectFolder, reference.id()), *png);
    if (!written) {
        log().error("Failed to generate thumbnail for {}: {}", reference.fileName,
            logPublic(written.error().description()));
        return;
    }
    log().debug("Generated thumbnail for {}", reference.fileName);
}

// The duration of a video or sound; other kinds keep theirs.
QCoro::Task<std::expected<void, MediaError>> loadDuration(Reference& reference, QString path)
{
    if (!needsDuration(reference.mediaType))
        co_return std::expected<void, MediaError> {};
    auto loaded = co_await platform::MediaDurationProbe::load(path.toStdString());
    if (!loaded) {
        const std::string_view text = platform::mediaErrorText(loaded.error());
        co_return std::unexpected(
            MediaError::metadataExtractionFailed(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    }
    const double seconds = loaded->seconds();
    // A length that is not finite is stored as no duration, which is not an error.
    reference.duration = std::isfinite(seconds) ? std::optional<double>(seconds) : std::nullopt;
    co_return std::expected<void, MediaError> {};
}

// Hands each step of a copy to `handler` on the main thread, while the import that owns it runs.
CopyReporter copyReporter(
    const std::shared_ptr<const MediaManager::CopyProgressHandler>& handler, QString fileName)
{
    // An empty reporter tells `copyFile` to skip reporting, so nothing is posted to the main
    // thread.
    if (!*handler)
        return {};
    // Runs on the executor's thread and only posts. The weak pointer lets a report that arrives
    // after the import has ended find no handler and do nothing.
    return [weak = std::weak_ptr(handler), fileName](qint64 copied, qint64 total) {
        platform::MainThread::post([weak, progress = MediaManager::CopyProgress {fileName, copied, total}] {
            if (const auto handler = weak.lock())
                (*handler)(progress);
        });
    };
}

// The parameters are values because the coroutine suspends: references could dangle by the time it
// resumes.
QCoro::Task<std::expected<Reference, MediaError>> importSingleMediaFile(
    std::shared_ptr<platform::SerialExecutor> executor, QUrl source, QString mediaFolder,
    MediaManager::Policy policy, std::shared_ptr<const MediaManager::CopyProgressHandler> copyProgressHandler)
{
    if (!source.isLocalFile())
        co_return std::unexpected(
            MediaError::unsupportedFormat(QStringLiteral("Not a file on this computer.")));
    const QString path = source.toLocalFile();
    auto work = [path, mediaFolder, policy, copied = copyReporter(copyProgressHandler, source.fileName())] {
        return prepareSingle(path, mediaFolder, policy, copied);
    };
    std::expected<Reference, MediaError> prepared = co_await executor->run(std::move(work));
    if (!prepared)
        co_return prepared;
    // The length is read from the source path even after a copy, and outside the executor job, so
    // the executor is free for other work meanwhile.
    auto measured = co_await loadDuration(*prepared, path);
    if (!measured)
        co_return std::unexpected(measured.error());
    co_return prepared;
}

// Starts the reference's thumbnail on the executor. The job keeps the executor alive, so the
// manager may be gone before the thumbnail is, and hands it back to the main thread however the
// thumbnail ends: the last reference to an executor may not go on its own thread.
void startThumbnail(
    const std::shared_ptr<platform::SerialExecutor>& executor, Reference reference, QString projectFolder)
{
    // `mutable` because the guard moves `keep` out of the job.
    auto job = [reference = std::move(reference), projectFolder = std::move(projectFolder),
                   keep = executor]() mutable {
        // Declared before the work, so it runs after it, on every way out. The posted function is
        // empty: its purpose is to carry the pointer to the main thread and release it there.
        const auto handBack
            = qScopeGuard([&keep] { platform::MainThread::post([keep = std::move(keep)] {}); });
        writeThumbnail(reference, projectFolder);
    };
    executor->post(std::move(job));
}

// Counts managers ever constructed; destruction does not lower it. Atomic, so it may be read from
// another thread.
std::atomic<int> made = 0;

} // namespace

MediaManager::MediaManager()
    : shared_(std::make_shared<Shared>())
{
    ++made;
}

int MediaManager::managersMade()
{
    return made;
}

MediaManager::~MediaManager() = default;

QString MediaManager::thumbnailFileName(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
}

QString MediaManager::thumbnailPath(const QString& projectFolder, const QUuid& id)
{
    return QDir(QDir(projectFolder).filePath(thumbnailsFolderName)).filePath(thumbnailFileName(id));
}

Reference::MediaType MediaManager::determineMediaType(const QUrl& url)
{
    switch (mediaFileTypeForFileName(url.fileName())) {
    case MediaFileType::video:
        return Reference::MediaType::video;
    case MediaFileType::audio:
        return Reference::MediaType::audio;
    case MediaFileType::image:
        // Images take the final return; a name the extension table does not list has already come
        // out as a video.
        break;
    }
    return Reference::MediaType::image;
}

QString MediaManager::resolveFileNameConflict(const QString& proposedPath)
{
    const QFileInfo proposed(proposedPath);
    const QString folder = proposed.path();
    // The stem keeps every dot but the last; a name without one still gains the dot.
    const QString name = proposed.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    QString candidate = proposedPath;
    // With "a.take.mov" taken, the stem is "a.take" and the first candidate "a.take_1.mov", then
    // "a.take_2.mov". The result is only free at the moment of looking and nothing reserves it;
    // the exclusive open in `copyFile` settles a race.
    for (qint64 counter = 1; anythingAt(candidate); ++counter)
        candidate = QDir(folder).filePath(stem + u'_' + QString::number(counter) + u'.' + extension);
    return candidate;
}

std::expected<void, MediaError> MediaManager::readFileMetadata(Reference& reference, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::unexpected(MediaError::metadataExtractionFailed(QStringLiteral("No file at this path.")));
    if (!info.isFile())
        return std::unexpected(MediaError::metadataExtractionFailed(QStringLiteral("Not a file.")));
    reference.fileSize = info.size();
    const QDateTime modified = info.lastModified().toUTC();
    // A file system that gives no valid time leaves the current time in its place.
    reference.lastModified = modified.isValid() ? modified : QDateTime::currentDateTimeUtc();
    return {};
}

std::optional<QString> MediaManager::pathInsideBundle(
    const QString& projectFolder, const QString& relativePath)
{
    // Read from a file: normalised, and never leading out of the bundle, not even through a link.
    const QString cleaned = QDir::cleanPath(relativePath);
    // Cleaning folds inner dots first, so one test at the front is enough: "Media/../../x" becomes
    // "../x" and is refused, while "Media/../x" becomes "x" and passes.
    if (cleaned.isEmpty() || cleaned == u"." || cleaned == u".." || cleaned.startsWith(QStringLiteral("../"))
        || QDir::isAbsolutePath(cleaned))
        return std::nullopt;
    const QString joined = QDir(projectFolder).filePath(cleaned);
    const QString bundle = QFileInfo(projectFolder).canonicalFilePath();
    const QString target = QFileInfo(joined).canonicalFilePath();
    // Canonical paths have links resolved and are empty when nothing is there, so a missing target
    // is let through for the caller to test. The added slash matters: a bundle "/p/Show" must not
    // accept "/p/Show2/a.mov".
    if (!target.isEmpty() && (bundle.isEmpty() || !target.startsWith(bundle + u'/')))
        return std::nullopt;
    return joined;
}

QCoro::Task<std::expected<MediaManager::ImportResult, MediaError>> MediaManager::importMedia(QList<QUrl> urls,
    std::shared_ptr<project::ProjectState> document, Policy mediaPolicy, ProgressHandler progressHandler,
    CopyProgressHandler copyProgressHandler, platform::CancellationToken token)
{
    // Keeps the executor and the id list alive across suspensions, even if the manager is
    // destroyed meanwhile.
    const std::shared_ptr<Shared> shared = shared_;
    if (!document || !document->projectURL())
        co_return std::unexpected(MediaError::noProjectURL());
    const QString projectFolder = document->projectURL()->toLocalFile();
    log().info("Importing {} media files with policy: {}", urls.size(), logPublic(policyText(mediaPolicy)));
    const QString mediaFolder = QDir(projectFolder).filePath(mediaFolderName);

    // Shared with the copy's reports, which only ever call it on this thread.
    const auto copyProgress = std::make_shared<const CopyProgressHandler>(std::move(copyProgressHandler));
    ImportResult result;
    QList<Reference>& imported = result.imported;
    int succeeded = 0;
    const double total = double(urls.size());
    for (const QUrl& url : urls) {
        // Starts out as the cancelled error and is replaced only while the token allows it. A file
        // already under way is finished; each later one is listed as a failure. Cancelling during
        // the second of five files can thus give two imports and three failures.
        std::expected<Reference, MediaError> single
            = std::unexpected(MediaError::copyFailed(QStringLiteral("The import was cancelled.")));
        if (!token.isCancelled())
            single = co_await importSingleMediaFile(
                shared->executor, url, mediaFolder, mediaPolicy, copyProgress);
        if (!single) {
            const QString reason = single.error().errorDescription();
            log().error("Failed to import {}: {}", url.fileName(), logPublic(reason));
            result.failures.append({url.fileName(), reason});
            continue;
        }
        imported.append(*single);
        shared->thumbnailTasks.append(single->id());
        // Queued behind earlier jobs and not awaited, so the import goes on; a failed thumbnail
        // does not affect the result.
        startThumbnail(shared->executor, *single, projectFolder);
        ++succeeded;
        // Only successes count: with one failure among four files the last report is 0.75. Callers
        // should take the end of the task, not 1.0, as the end of the import.
        if (progressHandler)
            progressHandler(double(succeeded) / total);
    }
    // Added after the loop, so the document gains the references together; files finished before a
    // cancellation are added as well.
    for (const Reference& reference : imported)
        document->addMediaReference(reference);
    log().info("Imported {} media files successfully", imported.size());
    co_return result;
}

QCoro::Task<std::optional<MediaManager::Resolution>> MediaManager::resolve(
    Reference reference, QUrl projectURL)
{
    const std::shared_ptr<Shared> shared = shared_;
    const QString projectFolder = projectURL.toLocalFile();
    // The job holds copies and does not touch the document. A renewed bookmark is only returned;
    // storing it is up to the caller.
    auto work = [reference, projectFolder] { return resolveNow(reference, projectFolder); };
    co_return co_await shared->executor->run(std::move(work));
}

QCoro::Task<std::optional<QUrl>> MediaManager::resolveMediaReference(Reference reference, QUrl projectURL)
{
    // Passes on the URL alone. Whether the bookmark was stale, and its renewal, are dropped here;
    // `resolveInDocument` is the variant that stores the renewal.
    auto resolution = co_await resolve(std::move(reference), std::move(projectURL));
    if (!resolution)
        co_return std::nullopt;
    co_return resolution->url;
}

QCoro::Task<std::optional<QUrl>> MediaManager::resolveInDocument(
    std::shared_ptr<project::ProjectState> document, QUuid id)
{
    if (!document || !document->projectURL())
        co_return std::nullopt;
    // A copy, because the document's list may change while the lookup is awaited.
    std::optional<Reference> found;
    for (const Reference& reference : document->mediaReferences.get()) {
        if (reference.id() == id) {
            found = reference;
            break;
        }
    }
    if (!found)
        co_return std::nullopt;
    auto resolution = co_await resolve(*found, *document->projectURL());
    if (!resolution)
        co_return std::nullopt;
    if (resolution->renewedBookmark) {
        const QByteArray renewed = *resolution->renewedBookmark;
        // Goes by id and changes only the bookmark, so other edits made to the stored reference
        // during the lookup are kept.
        document->updateMediaReference(id, [renewed](Reference& stored) { stored.fileBookmark = renewed; });
    }
    co_return resolution->url;
}

// Returns a changed copy and leaves the document alone, so the caller has to store the result. On
// failure the reference passed in is untouched.
QCoro::Task<std::expected<Reference, MediaError>> MediaManager::relinkMedia(Reference reference, QUrl newURL)
{
    const std::shared_ptr<Shared> shared = shared_;
    log().info("Relinking media: {}", reference.fileName);
    if (!newURL.isLocalFile())
        co_return std::unexpected(
            MediaError::unsupportedFormat(QStringLiteral("Not a file on this computer.")));
    const QString path = newURL.toLocalFile();
    auto work = [reference, path]() -> std::expected<Reference, MediaError> {
        // The bookmark and the absolute path are set together from the same path, so both ways of
        // `resolveNow` lead to the new file.
        const auto identity = MediaFileIdentity::of(path);
        if (!identity)
            return std::unexpected(
                MediaError::metadataExtractionFailed(QStringLiteral("No file at this path.")));
        Reference relinked = reference;
        relinked.fileBookmark = identity->bookmark();
        relinked.absolutePath = path;
        relinked.lastModified = QDateTime::currentDateTimeUtc();
        if (auto measured = MediaManager::readFileMetadata(relinked, path); !measured)
            return std::unexpected(measured.error());
        return relinked;
    };
    std::expected<Reference, MediaError> relinked = co_await shared->executor->run(std::move(work));
    if (!relinked)
        co_return relinked;
    auto measured = co_await loadDuration(*relinked, path);
    if (!measured)
        co_return std::unexpected(measured.error());
    co_return relinked;
}

QCoro::Task<std::expected<MediaManager::CollectResult, MediaError>> MediaManager::collectAllMedia(
    std::shared_ptr<project::ProjectState> document, ProgressHandler progressHandler)
{
    const std::shared_ptr<Shared> shared = shared_;
    if (!document || !document->projectURL())
        co_return std::unexpected(MediaError::noProjectURL());
    const QString projectFolder = document->projectURL()->toLocalFile();
    log().info("Collecting all media into project");
    const QString mediaFolder = QDir(projectFolder).filePath(mediaFolderName);
    // Iterated instead of the live list, which this loop changes through its updates and others
    // may change during its suspensions.
    const QList<Reference> snapshot = document->mediaReferences.get();

    // What one copy gave: the new file's name, or why there is none.
    struct Copied {
        std::optional<QString> fileName;
        bool resolved = false;
        QString failure;
    };
    const auto linked = std::count_if(
        snapshot.begin(), snapshot.end(), [](const Reference& reference) { return reference.isLinked; });
    int tried = 0;
    // Unlike an import, this counts failures too, so the last report is 1.0: two linked files give
    // 0.5 and 1.0. It is called only for linked references, so the divisor is at least one.
    const auto report = [&] {
        if (progressHandler)
            progressHandler(double(++tried) / double(linked));
    };
    CollectResult result;
    for (const Reference& reference : snapshot) {
        if (!reference.isLinked)
            continue;
        auto work = [reference, projectFolder, mediaFolder] {
            Copied copied;
            const auto resolution = resolveNow(reference, projectFolder);
            if (!resolution)
                return copied;
            copied.resolved = true;
            const QString destination
                = MediaManager::resolveFileNameConflict(QDir(mediaFolder).filePath(reference.fileName));
            if (auto done = copyFile(resolution->url.toLocalFile(), destination); !done) {
                copied.failure = done.error().errorDescription();
                return copied;
            }
            copied.fileName = QFileInfo(destination).fileName();
            return copied;
        };
        const Copied copied = co_await shared->executor->run(std::move(work));
        if (!copied.resolved) {
            log().error("Cannot resolve linked media: {}", reference.fileName);
            result.failures.append({reference.fileName, QStringLiteral("The file could not be found.")});
            report();
            continue;
        }
        if (!copied.fileName) {
            log().error("Failed to collect media {}: {}", reference.fileName, logPublic(copied.failure));
            result.failures.append({reference.fileName, copied.failure});
            report();
            continue;
        }
        const QString name = *copied.fileName;
        // Done right after each copy, so files already collected stay collected when a later one
        // fails. Clearing `isLinked` sends later lookups down the relative-path branch, and the
        // link fields are emptied with it. The name is stored again because it may have gained a
        // number.
        document->updateMediaReference(reference.id(), [name](Reference& stored) {
            stored.isLinked = false;
            stored.relativePath = mediaFolderName + u'/' + name;
            stored.absolutePath = std::nullopt;
            stored.fileBookmark = std::nullopt;
            stored.fileName = name;
        });
        ++result.collected;
        report();
    }
    // A project is self-contained only when nothing stayed behind; otherwise it keeps linking.
    if (result.failures.isEmpty()) {
        // Also reached when the project had no linked media at all: no failures, so the policy
        // becomes copy.
        project::ProjectManifest manifest = document->manifest.get();
        manifest.mediaPolicy = Policy::copy;
        document->manifest = std::move(manifest);
    }
    document->markUnsaved();
    log().info("Collected {} media files, {} failed", result.collected, result.failures.size());
    co_return result;
}

QCoro::Task<void> MediaManager::waitForThumbnails()
{
    const std::shared_ptr<Shared> shared = shared_;
    // The executor runs its jobs in order: once this one ran, every earlier thumbnail has.
    auto barrier = [] {};
    // Covers only thumbnails queued before this call; those of an import still running may come
    // after it.
    co_await shared->executor->run(std::move(barrier));
}

QList<QUuid> MediaManager::thumbnailTaskIDs() const
{
    // A copy of the list, including the ids of thumbnails already written or failed.
    return shared_->thumbnailTasks;
}

} // namespace tessaroy::media
