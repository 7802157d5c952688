// The files of a project bundle (a folder ending ".tsproj"): reading its records, writing them
// atomically, checking its layout and the placeholder thumbnail. Blocking file work, run on the
// project store's executor. Stateless; any thread, one caller per bundle at a time.
#pragma once

#include "Project/ProjectEffects.h"
#include "Project/ProjectError.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectMediaReference.h"
#include "Project/ProjectMixer.h"
#include "Project/ProjectRouting.h"
#include "Project/ProjectTimeline.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <filesystem>
#include <optional>

namespace tessaroy::project {

struct BundleRecords {
    ProjectManifest manifest;
    ProjectTimeline timeline;
    ProjectRouting routing;
    ProjectMixer mixer;
    ProjectEffects effects;
    QList<ProjectMediaReference> mediaReferences;
};

// What a read brought up to date or had to leave out, for the caller to log or report.
struct BundleReadNotes {
    // The older schema that was brought up to date in memory.
    std::optional<qint64> migratedFrom;
    // Linked media that "mediaReferences.json" held but could not give back.
    std::optional<ProjectError> unreadableMediaReferences;
};

class ProjectBundle {
public:
    ProjectBundle() = delete;

    static constexpr const char* extension = ".tsproj";
    static constexpr const char* manifestFile = "manifest.json";
    // Every media reference; older readers ignore the file and rebuild copied media from
    // "media", which is why opening takes the copied media from that folder and only the
    // identity of a copy (its id, path and metadata) from this file.
    static constexpr const char* mediaReferencesFile = "mediaReferences.json";
    static constexpr const char* versionsFolder = ".versions";
    static constexpr const char* thumbnailFile = "thumbnails/project.png";

    // The path in the system's own encoding of file names.
    static std::filesystem::path fileSystemPath(const QString& path);

    // The record files a snapshot keeps, in writing order.
    static const QStringList& recordFiles();
    // The folders a bundle holds; validation restores all but ".versions".
    static const QStringList& folders();

    // A folder with a regular "manifest.json" inside.
    static bool isProjectBundle(const QString& bundle);
    // Refuses a folder that is not a bundle; makes missing "media", "thumbnails" and "cache".
    static std::expected<void, ProjectError> validate(const QString& bundle);

    // The records as stored, with linked media from the references file and copied media from
    // a scan of "media". Missing optional files read as their empty records; a present record
    // file that does not decode fails. A damaged references file only costs the entries it
    // cannot give back, which `notes` tells, as it tells a migrated schema.
    static std::expected<BundleRecords, ProjectError> read(
        const QString& bundle, BundleReadNotes* notes = nullptr);
    // Writes every file, each atomically, also after one fails; returns the first failure.
    static std::expected<void, ProjectError> write(const QString& bundle, const BundleRecords& records);
    static QList<ProjectMediaReference> scanMediaFolder(const QString& bundle);

    // A 1×1 transparent PNG, for projects that have no picture yet.
    static QByteArray placeholderThumbnail();
    static std::expected<void, ProjectError> writePlaceholderThumbnail(const QString& bundle);
};

} // namespace tessaroy::project
