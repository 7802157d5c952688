// The history in a bundle's ".versions" folder: before each save, copies of the record files as
// they were, one folder per save named "v<number>_<UTC time>", the newest 50 kept, and never
// fewer than the newest three that hold a whole save. ".versions" is held open once per save and
// everything in it done relative to it, never through a link. Blocking file work, run on the
// project store's executor. Stateless; any thread.
#pragma once

#include "Platform/Files/DirectoryHandle.h"
#include "Project/ProjectError.h"

#include <QDateTime>
#include <QString>

#include <expected>
#include <optional>

namespace tessaroy::project {

class VersionSnapshots {
public:
    VersionSnapshots() = delete;

    // "v12_2026-03-01T09:30:05Z".
    static QString snapshotName(int number, const QDateTime& time);
    // The time and number in a snapshot's name, when it has that form.
    static std::optional<std::pair<QDateTime, int>> parseSnapshotName(const QString& name);
    // The bundle's ".versions" held open, made when it is not there yet; refused unless it is a
    // real folder of the bundle: through a link, snapshots and pruning would write and delete
    // wherever it leads.
    static std::expected<platform::DirectoryHandle, ProjectError> versionsFolderOf(
        const platform::DirectoryHandle& bundle);
    // The time and number of the entry `name` of ".versions" when it is a snapshot this program
    // made: a real folder (no link) with a snapshot's name.
    static std::optional<std::pair<QDateTime, int>> snapshotAt(
        const platform::DirectoryHandle& versions, const QString& name);
    // One above the highest number among the folder's snapshots (snapshotAt) (0 when there is none), so a
    // store started again in the same second never takes the name, and the files, of an earlier snapshot.
    static int nextNumber(const platform::DirectoryHandle& versions);
    static int nextNumber(const QString& versionsFolder);

    // Pruning never takes one of this many newest snapshots that hold a whole save.
    static constexpr int keptWholeSnapshots = 3;

    // Copies the record files present in `bundle` into a hidden folder, each flushed to disk, then
    // renames it to `name` and flushes that, so a snapshot is whole or absent after a crash or a
    // power cut; a failed copy leaves only the hidden folder. Refuses a ".versions" or a record
    // that is no real folder or regular file of the bundle (BundleEntry).
    static std::expected<void, ProjectError> take(const platform::DirectoryHandle& bundle,
        const platform::DirectoryHandle& versions, const QString& name);
    // The same for a bundle not held open, opened for this call alone.
    static std::expected<void, ProjectError> take(const QString& bundle, const QString& name);
    // Deletes the oldest snapshots in the bundle's ".versions" beyond `keep`, passing over the
    // newest `keptWholeSnapshots` that hold a whole save, so failing saves cannot rotate every one
    // of them away. Only real folders with a snapshot's name count and go; anything else there is
    // left alone, and a ".versions" that is no real folder of the bundle is refused. Age is the
    // birth time where the file system keeps one, else the modification time, else the time in the
    // name; a snapshot with none of them counts as oldest.
    static std::expected<void, ProjectError> prune(const platform::DirectoryHandle& versions, int keep);
    static std::expected<void, ProjectError> prune(const QString& bundle, int keep);
};

} // namespace tessaroy::project
