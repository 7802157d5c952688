// Brings media files into a project and finds them again. With the policy "copy" a file is copied
// into the bundle's "media" folder under its own name, or the first free name stem_1.ext,
// stem_2.ext, ..., and is referred to by "media/<name>"; with "link" it stays where it is and the
// project keeps its absolute path and a bookmark, which on Linux is the identity record of
// MediaFileIdentity. Each imported item also gets a 320 by 180 PNG in "thumbnails", named by the
// reference's id in upper case. Besides importing it resolves references (a stale bookmark falls
// back to the path and is renewed), relinks a reference to a moved file and collects linked media
// into the bundle.
//
// Threads: the operations are started and resumed on the main thread, where the project document
// lives; every file operation (copy, stat, decode, PNG write) runs as one job of the manager's own
// serial executor, one at a time, so the main thread never waits for a disk. Thumbnails are
// further jobs of that executor that the import does not wait for. Callers make a manager for a
// task (an import, the opening of a project) and may drop it at once: a running operation and its
// thumbnails keep what they need alive. Each manager has a thread of its own, so a task that
// makes one per file makes as many threads.
#pragma once

#include "Media/MediaError.h"
#include "Platform/Log/Logger.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/Task.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectMediaReference.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tessaroy::platform {
class SerialExecutor;
}
namespace tessaroy::project {
class ProjectState;
}

namespace tessaroy::media {

class MediaManager {
public:
    using Policy = project::ProjectManifest::MediaPolicy;
    using Reference = project::ProjectMediaReference;
    // Called on the main thread with the fraction of files imported (or collected) so far, above 0
    // and at most 1.
    using ProgressHandler = std::function<void(double)>;

    // Where a reference leads now. `bookmarkWasStale`: its bookmark no longer named the file at
    // its path (moved away, replaced or changed), and the path was used instead; then
    // `renewedBookmark` holds the bookmark of what was found there.
    struct Resolution {
        QUrl url;
        bool bookmarkWasStale = false;
        std::optional<QByteArray> renewedBookmark {};
    };

    // A file an operation could not take: its name and why.
    struct FileFailure {
        QString fileName;
        QString reason;
        bool operator==(const FileFailure&) const = default;
    };
    // What an import did: the references made and the files left out, each in the order given.
    struct ImportResult {
        QList<Reference> imported;
        QList<FileFailure> failures;
    };
    // What collecting did: copies made, and the linked files that stayed linked (not found, or the
    // copy's error), in project order.
    struct CollectResult {
        int collected = 0;
        QList<FileFailure> failures;
        bool operator==(const CollectResult&) const = default;
    };
    // How far the copy of one file of an import has got.
    struct CopyProgress {
        QString fileName;
        qint64 copiedBytes = 0;
        qint64 totalBytes = 0;
    };
    // Called on the main thread each time another `copyProgressStep` bytes of a file were copied.
    using CopyProgressHandler = std::function<void(const CopyProgress&)>;
    static constexpr qint64 copyProgressStep = 4 * 1024 * 1024;

    static inline const QString mediaFolderName = QStringLiteral("media");
    static inline const QString thumbnailsFolderName = QStringLiteral("thumbnails");

    MediaManager();
    ~MediaManager();
    MediaManager(const MediaManager&) = delete;
    MediaManager& operator=(const MediaManager&) = delete;

    // Imports the files one after the other and returns the references made, in order; a file
    // that fails is logged and listed with its reason. The references are added to the document
    // once every file was tried. Only a document without a project folder is an error. A cancelled
    // token fails every file not yet imported.
    QCoro::Task<std::expected<ImportResult, MediaError>> importMedia(QList<QUrl> urls,
        std::shared_ptr<project::ProjectState> document, Policy mediaPolicy,
        ProgressHandler progressHandler = {}, CopyProgressHandler copyProgressHandler = {},
        platform::CancellationToken token = {});

    QCoro::Task<std::optional<QUrl>> resolveMediaReference(Reference reference, QUrl projectURL);
    QCoro::Task<std::optional<Resolution>> resolve(Reference reference, QUrl projectURL);
    // Resolves the document's reference `id` and stores a renewed bookmark in it.
    QCoro::Task<std::optional<QUrl>> resolveInDocument(
        std::shared_ptr<project::ProjectState> document, QUuid id);

    // A copy of the reference pointed at `newURL`: new bookmark, absolute path, date and metadata.
    // Fails, leaving nothing changed, when the file cannot be reached or measured.
    QCoro::Task<std::expected<Reference, MediaError>> relinkMedia(Reference reference, QUrl newURL);

    // Copies every linked file into "media" and turns its reference into a copy's. The policy
    // becomes "copy" only when no linked file stayed behind. Progress is the fraction of the linked
    // files tried so far.
    QCoro::Task<std::expected<CollectResult, MediaError>> collectAllMedia(
        std::shared_ptr<project::ProjectState> document, ProgressHandler progressHandler = {});

    // Resumes once every thumbnail started so far has been written or given up.
    QCoro::Task<void> waitForThumbnails();
    // The ids of the references whose thumbnail an import of this manager started.
    QList<QUuid> thumbnailTaskIDs() const;
    // How many managers this process has made, to count the threads a task starts.
    static int managersMade();

    // "<ID>.png" with the id in upper case.
    static QString thumbnailFileName(const QUuid& id);
    static QString thumbnailPath(const QString& projectFolder, const QUuid& id);

    // The file operations, blocking; exposed for their tests.
    static Reference::MediaType determineMediaType(const QUrl& url);
    // The proposed path while nothing is there, else stem_N.ext beside it for the first free N.
    static QString resolveFileNameConflict(const QString& proposedPath);
    // Size and date from the file; fails when the file cannot be read.
    static std::expected<void, MediaError> readFileMetadata(Reference& reference, const QString& path);
    // The project folder's path joined with a stored relative path, when that stays inside it.
    static std::optional<QString> pathInsideBundle(const QString& projectFolder, const QString& relativePath);

private:
    struct Shared;
    // Runs `work` on the executor; named by callers before the await (GCC 12).
    std::shared_ptr<Shared> shared_;
};

} // namespace tessaroy::media
