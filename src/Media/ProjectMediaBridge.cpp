#include "Media/ProjectMediaBridge.h"

#include "Project/ProjectCoordinator.h"
#include "Project/ProjectState.h"

namespace tessaroy::media {

using project::ProjectMediaReference;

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

ProjectMediaReference asProjectMediaReference(const MediaFile& file)
{
    const QString path = file.url.toLocalFile();
    ProjectMediaReference reference(path, file.name, referenceMediaType(file.fileType), true);
    reference.absolutePath = path;
    reference.duration = file.durationSeconds;
    return reference;
}

QCoro::Task<std::optional<MediaFile>> mediaFileFrom(ProjectMediaReference reference, QUrl projectURL)
{
    MediaManager manager;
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

QCoro::Task<QList<MediaFile>> mediaFilesOf(std::shared_ptr<project::ProjectState> document)
{
    QList<MediaFile> files;
    if (!document || !document->projectURL())
        co_return files;
    const QUrl projectURL = *document->projectURL();
    const QList<ProjectMediaReference> references = document->mediaReferences.get();
    for (const ProjectMediaReference& reference : references) {
        std::optional<MediaFile> file = co_await mediaFileFrom(reference, projectURL);
        if (file)
            files.append(std::move(*file));
    }
    co_return files;
}

void importMediaFiles(project::ProjectState& document, const QList<MediaFile>& files)
{
    for (const MediaFile& file : files)
        document.addMediaReference(asProjectMediaReference(file));
}

QCoro::Task<std::expected<QList<ProjectMediaReference>, MediaError>> importIntoCurrentProject(
    project::ProjectCoordinator& coordinator, QList<QUrl> urls, MediaManager::ProgressHandler progressHandler)
{
    const std::shared_ptr<project::ProjectState> document = coordinator.currentProjectState.get();
    if (!document)
        co_return std::unexpected(MediaError::noProjectURL());
    MediaManager manager;
    co_return co_await manager.importMedia(
        std::move(urls), document, document->manifest->mediaPolicy, std::move(progressHandler));
}

} // namespace tessaroy::media
