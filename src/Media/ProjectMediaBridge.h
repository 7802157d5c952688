// The bridges between the running show's media records and a project's stored ones: a media file
// as a linked project reference and back, the open project's media as media files, and an import
// into the current project with its own media policy. Main thread only (the project document
// lives there); the file work runs in the media manager the caller passes or, for the open
// project's media and an import, in one manager made for the whole call.
#pragma once

#include "Media/MediaError.h"
#include "Media/MediaFile.h"
#include "Media/MediaManager.h"
#include "Platform/Runtime/Task.h"
#include "Project/ProjectMediaReference.h"

#include <QList>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <memory>
#include <optional>

namespace tessaroy::project {
class ProjectCoordinator;
class ProjectState;
} // namespace tessaroy::project

namespace tessaroy::media {

// A reference of a project and the media file it leads to.
struct ProjectMediaFile {
    QUuid referenceID;
    MediaFile file;
};

MediaFileType mediaFileType(project::ProjectMediaReference::MediaType type);
project::ProjectMediaReference::MediaType referenceMediaType(MediaFileType type);

// A linked reference to the file, with its absolute path and duration and no bookmark.
project::ProjectMediaReference asProjectMediaReference(const MediaFile& file);
// A new media file (new id) for the reference, when it resolves. `manager` outlives the call.
QCoro::Task<std::optional<MediaFile>> mediaFileFrom(
    MediaManager& manager, project::ProjectMediaReference reference, QUrl projectURL);
// Each of the references that resolves, in order, with its new media file.
QCoro::Task<QList<ProjectMediaFile>> resolveMediaFiles(
    MediaManager& manager, QList<project::ProjectMediaReference> references, QUrl projectURL);
// Every reference of the document that resolves, in order, resolved by one manager made for the call.
QCoro::Task<QList<ProjectMediaFile>> mediaFilesOf(std::shared_ptr<project::ProjectState> document);
void importMediaFiles(project::ProjectState& document, const QList<MediaFile>& files);
// Imports into the current project with its manifest's policy; no project is noProjectURL.
QCoro::Task<std::expected<MediaManager::ImportResult, MediaError>> importIntoCurrentProject(
    project::ProjectCoordinator& coordinator, QList<QUrl> urls,
    MediaManager::ProgressHandler progressHandler = {});

} // namespace tessaroy::media
