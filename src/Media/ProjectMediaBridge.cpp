/*
 * Converts between media files and project references, and runs the media manager's coroutines for
 * whole projects. Loading goes from the document through its list to one reference at a time; a
 * reference that does not resolve is dropped without an error, so results are matched by reference
 * id, not by position. Of the two ways in, one only records references, while the other has the
 * manager import the files.
 */
#include "Media/ProjectMediaBridge.h"

#include "Project/ProjectCoordinator.h"
#include "Project/ProjectState.h"

namespace tessaroy::media {

using project::ProjectMediaReference;

// Image is also the fallback for a value outside the enumerators. Without a default label,
// compilers can warn when a new enumerator is not handled.
MediaFileType mediaFileType(ProjectMediaReference::MediaType type)
{
    switch (type) {
    case ProjectMediaReference::MediaType::video:
        return MediaFileType::video;
    case ProjectMediaReference::MediaType::audio:
        return MediaFileType::audio;
    case ProjectMediaReference::MediaType::image:
        break;
    }
    return MediaFileType::image;
}

ProjectMediaReference::MediaType referenceMediaType(MediaFileType type)
{
    switch (type) {
    case MediaFileType::video:
        return ProjectMediaReference::MediaType::video;
    case MediaFileType::audio:
        return ProjectMediaReference::MediaType::audio;
    case MediaFileType::image:
        break;
    }
    return ProjectMediaReference::MediaType::image;
}

// The media file's own id is not carried over. A URL that is not a local file yields an empty
// path.
ProjectMediaReference asProjectMediaReference(const MediaFile& file)
{
    const QString path = file.url.toLocalFile();
    ProjectMediaReference reference(path, file.name, referenceMediaType(file.fileType), true);
    reference.absolutePath = path;
    reference.duration = file.durationSeconds;
    return reference;
}

QCoro::Task<std::optional<MediaFile>> mediaFileFrom(
    MediaManager& manager, ProjectMediaReference reference, QUrl projectURL)
{
    // Only the URL reflects where the file is now; name, type and duration are taken from the
    // stored reference. A bookmark renewed on the way is not written to the document by this
    // route.
    const std::optional<QUrl> url = co_await manager.resolveMediaReference(reference, projectURL);
    if (!url)
        co_return std::nullopt;
    MediaFile file;
    file.name = reference.fileName;
    file.url = *url;
    file.fileType = mediaFileType(reference.mediaType);
    file.durationSeconds = reference.duration;
    co_return file;
}

QCoro::Task<QList<ProjectMediaFile>> resolveMediaFiles(
    MediaManager& manager, QList<ProjectMediaReference> references, QUrl projectURL)
{
    QList<ProjectMediaFile> files;
    // The list is the coroutine's own copy, so these references stay valid across the awaits.
    for (const ProjectMediaReference& reference : references) {
        std::optional<MediaFile> file = co_await mediaFileFrom(manager, reference, projectURL);
        if (file)
            files.append({reference.id(), std::move(*file)});
    }
    co_return files;
}

QCoro::Task<QList<ProjectMediaFile>> mediaFilesOf(std::shared_ptr<project::ProjectState> document)
{
    // Returns before a manager, and with it a thread, is made for nothing.
    if (!document || !document->projectURL() || document->mediaReferences->isEmpty())
        co_return QList<ProjectMediaFile>();
    // One manager, and so one thread, for the whole project.
    MediaManager manager;
    // Named before the await: GCC 12 mishandles temporaries in a co_await expression.
    auto resolving = resolveMediaFiles(manager, document->mediaReferences.get(), *document->projectURL());
    // The manager lives in this coroutine's frame, so it outlasts the awaited work that refers to
    // it.
    co_return co_await std::move(resolving);
}

// Adds one reference per file without reading, copying or checking for duplicates here.
void importMediaFiles(project::ProjectState& document, const QList<MediaFile>& files)
{
    for (const MediaFile& file : files)
        document.addMediaReference(asProjectMediaReference(file));
}

QCoro::Task<std::expected<MediaManager::ImportResult, MediaError>> importIntoCurrentProject(
    project::ProjectCoordinator& coordinator, QList<QUrl> urls, MediaManager::ProgressHandler progressHandler)
{
    // Holding the pointer keeps this document alive and the import bound to it, even if another
    // project becomes current meanwhile.
    const std::shared_ptr<project::ProjectState> document = coordinator.currentProjectState.get();
    if (!document)
        co_return std::unexpected(MediaError::noProjectURL());
    MediaManager manager;
    // The policy is read once at the start, so changing it during the import does not affect the
    // files still to come.
    co_return co_await manager.importMedia(
        std::move(urls), document, document->manifest->mediaPolicy, std::move(progressHandler));
}

} // namespace tessaroy::media
