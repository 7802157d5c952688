// The files of a project bundle (a folder ending ".tsproj"): reading its records, writing them
// atomically, checking its layout and the placeholder thumbnail. Everything goes relative to the
// bundle held open (platform::DirectoryHandle), so a bundle moved or swapped for a link since it
// was opened cannot lead the work into another folder; the path forms open the bundle for that
// one call. Blocking file work, run on the project store's executor. Stateless; any thread, one
// caller per bundle at a time.
#pragma once

#include "Project/ProductionRecords.h"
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

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Files/DirectoryHandle.h"
#include "Platform/Runtime/CancellationToken.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>

namespace tessaroy::project {

struct BundleRecords {
    ProjectManifest manifest;
    ProjectTimeline timeline;
    ProjectRouting routing;
    ProjectMixer mixer;
    ProjectEffects effects;
    QList<ProjectMediaReference> mediaReferences;
    ProductionRecords production;
};

// What a read brought up to date or had to leave out, for the caller to log or report.
struct BundleReadNotes {
    // The older schema that was brought up to date in memory.
    std::optional<qint64> migratedFrom;
    // What damaged list records ("mediaReferences.json", the production's records) held but could
    // not give back, one error per record.
    QList<ProjectError> leftOut;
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
    // Names the records of the last whole save by checksum; written after them, so a save cut
    // short leaves records it does not name, and readers then take the snapshot of the save before.
    static constexpr const char* saveSetFile = "saveSet.json";
    static constexpr const char* versionsFolder = ".versions";
    static constexpr const char* thumbnailFile = "thumbnails/project.png";

    // The path in the system's own encoding of file names.
    static std::filesystem::path fileSystemPath(const QString& path);

    // The record files a snapshot keeps, in writing order.
    static const QStringList& recordFiles();
    // The records read entry by entry ("mediaReferences.json" and the production's lists): damage
    // costs the entries it touches, and the newer save's other records are kept over a snapshot's.
    static const QStringList& listRecordFiles();
    // Whether damage to the record costs only what it held (the lists, the studio set and the
    // director's switch) rather than the save, whose snapshot is then opened.
    static bool isReadInPart(const QString& record);
    // The folders a bundle holds; validation restores all but ".versions".
    static const QStringList& folders();

    // A folder with a regular "manifest.json" inside.
    static bool isProjectBundle(const QString& bundle);
    static bool isProjectBundle(const platform::DirectoryHandle& bundle);
    // Refuses a record, the thumbnail or a folder of the bundle that is there but is no regular
    // file or real folder of it (BundleEntry).
    static std::expected<void, ProjectError> checkEntries(const platform::DirectoryHandle& bundle);
    static std::expected<void, ProjectError> checkEntries(const QString& bundle);
    // Refuses a folder that is not a bundle or fails checkEntries; makes missing "media",
    // "thumbnails" and "cache".
    static std::expected<void, ProjectError> validate(const platform::DirectoryHandle& bundle);
    static std::expected<void, ProjectError> validate(const QString& bundle);

    // The records of the last whole save (see saveSetFile), with linked media from the references file and
    // copied media from a scan of "media". Missing optional files read as their empty records; a present
    // record file that does not decode, or a bundle that fails checkEntries, fails. A damaged list record
    // (listRecordFiles: torn, no list or over the size bound) only costs the entries it cannot give back,
    // and a studio set that is no JSON object only the set, which `notes` tells, as it tells a migrated
    // schema. A cancelled `cancel` ends the read with openCancelled, also within a record's parse.
    static std::expected<BundleRecords, ProjectError> read(const platform::DirectoryHandle& bundle,
        BundleReadNotes* notes = nullptr, const platform::CancellationToken& cancel = {});
    static std::expected<BundleRecords, ProjectError> read(const QString& bundle,
        BundleReadNotes* notes = nullptr, const platform::CancellationToken& cancel = {});
    // Writes the file of the name into the folder.
    using FileWriter = std::function<std::expected<void, platform::FileError>(
        const platform::DirectoryHandle&, const QString&, QByteArrayView)>;
    // Refuses a bundle that fails checkEntries. Writes each record that encodes atomically through
    // `writer`, then the save set; stops at the first failure to write and returns it. A record
    // that does not encode keeps its stored file, which the set names, so the rest of the save is
    // kept and the bundle still holds one whole save; the save then fails with the record, the
    // value and where it is.
    static std::expected<void, ProjectError> write(const platform::DirectoryHandle& bundle,
        const BundleRecords& records, const FileWriter& writer = platform::writeFileAtomicallyIn);
    static std::expected<void, ProjectError> write(const QString& bundle, const BundleRecords& records,
        const FileWriter& writer = platform::writeFileAtomicallyIn);
    // Gives a bundle without a save set (written before sets were) one that names its records as
    // they are, so a save cut short after it is found out. Does nothing to a bundle with a set or
    // without a manifest.
    static std::expected<void, ProjectError> nameStoredRecords(
        const platform::DirectoryHandle& bundle, const FileWriter& writer = platform::writeFileAtomicallyIn);
    // A folder (the bundle or a snapshot) with a manifest and the records its save set names; one
    // without a set cannot tell and counts as whole. A record read in part (isReadInPart) that
    // loses part of itself on reading is damage no save makes (atomic writes never tear a file):
    // what it still holds is kept, so it does not count against the folder, and the intact
    // records of the newer save are not traded for a snapshot's. A set `cancel` cuts the reading
    // short, and the answer then counts for nothing.
    static bool holdsWholeSave(
        const platform::DirectoryHandle& folder, const platform::CancellationToken& cancel = {});
    static bool holdsWholeSave(const QString& folder);
    static QList<ProjectMediaReference> scanMediaFolder(const platform::DirectoryHandle& bundle);
    static QList<ProjectMediaReference> scanMediaFolder(const QString& bundle);

    // A 1×1 transparent PNG, for projects that have no picture yet.
    static QByteArray placeholderThumbnail();
    static std::expected<void, ProjectError> writePlaceholderThumbnail(
        const platform::DirectoryHandle& bundle);
};

} // namespace tessaroy::project
