#include "Project/VersionSnapshots.h"

#include "Project/BundleEntry.h"
#include "Project/ProjectBundle.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <vector>

namespace tessaroy::project {

namespace {

using platform::DirectoryHandle;

ProjectError failed(const platform::FileError& error)
{
    return ProjectError::fileSystem(error);
}

// Birth time where the file system keeps one, else modification time, else the name's time.
std::optional<std::int64_t> entryAgeNanoseconds(const DirectoryHandle& versions, const QString& name)
{
    if (const auto entry = versions.entry(name)) {
        if (entry->born)
            return entry->born;
        if (entry->modified)
            return entry->modified;
    }
    if (const auto parsed = VersionSnapshots::parseSnapshotName(name))
        return parsed->first.toMSecsSinceEpoch() * 1'000'000;
    return std::nullopt;
}

// The bundle at the path and its ".versions", held for one call.
std::expected<std::pair<DirectoryHandle, DirectoryHandle>, ProjectError> openWithVersions(
    const QString& bundle)
{
    auto held = BundleEntry::openRoot(bundle);
    if (!held)
        return std::unexpected(held.error());
    auto versions = VersionSnapshots::versionsFolderOf(*held);
    if (!versions)
        return std::unexpected(versions.error());
    return std::pair {std::move(*held), std::move(*versions)};
}

} // namespace

QString VersionSnapshots::snapshotName(int number, const QDateTime& time)
{
    return QStringLiteral("v%1_%2").arg(number).arg(
        time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
}

std::optional<std::pair<QDateTime, int>> VersionSnapshots::parseSnapshotName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^v(\d+)_(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)$)"));
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    QDateTime time = QDateTime::fromString(match.captured(2), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    if (!time.isValid())
        return std::nullopt;
    time.setTimeSpec(Qt::UTC);
    bool isNumber = false;
    const int number = match.captured(1).toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return std::pair {time, number};
}

std::expected<DirectoryHandle, ProjectError> VersionSnapshots::versionsFolderOf(const DirectoryHandle& bundle)
{
    const QString name = QString::fromUtf8(ProjectBundle::versionsFolder);
    if (auto checked = BundleEntry::check(bundle, name, BundleEntry::Type::folder); !checked)
        return std::unexpected(checked.error());
    if (const auto made = bundle.makeFolder(name); !made) {
        if (made.error().kind == platform::FileError::Kind::notAFolder)
            return std::unexpected(ProjectError {ProjectError::Kind::unsafeEntry, bundle.pathOf(name)});
        return std::unexpected(failed(made.error()));
    }
    return BundleEntry::openFolder(bundle, name);
}

std::optional<std::pair<QDateTime, int>> VersionSnapshots::snapshotAt(
    const DirectoryHandle& versions, const QString& name)
{
    const auto parsed = parseSnapshotName(name);
    if (!parsed)
        return std::nullopt;
    const auto entry = versions.entry(name);
    if (!entry || entry->type != DirectoryHandle::EntryType::folder)
        return std::nullopt;
    return parsed;
}

int VersionSnapshots::nextNumber(const DirectoryHandle& versions)
{
    int next = 0;
    for (const QString& name : versions.list().value_or(QStringList {})) {
        if (const auto parsed = snapshotAt(versions, name))
            next = std::max(next, parsed->second + 1);
    }
    return next;
}

int VersionSnapshots::nextNumber(const QString& versionsFolder)
{
    const auto versions = BundleEntry::openRoot(versionsFolder);
    return versions ? nextNumber(*versions) : 0;
}

std::expected<void, ProjectError> VersionSnapshots::take(
    const DirectoryHandle& bundle, const DirectoryHandle& versions, const QString& name)
{
    // Filled under a name no reader takes for a snapshot, then renamed: a snapshot cut short by a
    // crash is never found as one.
    const QString partialName = QStringLiteral(".partial-") + name;
    if (const auto removed = versions.remove(partialName); !removed)
        return std::unexpected(failed(removed.error()));
    if (const auto made = versions.makeFolder(partialName); !made)
        return std::unexpected(failed(made.error()));
    const auto partial = BundleEntry::openFolder(versions, partialName);
    if (!partial)
        return std::unexpected(partial.error());
    for (const QString& file : ProjectBundle::recordFiles()) {
        const auto entry = bundle.entry(file);
        if (entry && entry->type == DirectoryHandle::EntryType::missing)
            continue;
        // Read as every record is: a link or a pipe among them is refused, not followed or waited on.
        const auto bytes = BundleEntry::read(bundle, file);
        // One over the bound held nothing the open could take; the snapshot keeps what it took.
        if (!bytes && bytes.error().kind == ProjectError::Kind::recordTooLarge)
            continue;
        if (!bytes)
            return std::unexpected(bytes.error());
        // Flushed as the records are, so the copy is on disk before the rename names it.
        if (auto written = partial->writeNew(file, *bytes); !written)
            return std::unexpected(failed(written.error()));
    }
    if (const auto synced = partial->sync(); !synced)
        return std::unexpected(failed(synced.error()));
    if (const auto renamed = versions.rename(partialName, name); !renamed)
        return std::unexpected(failed(renamed.error()));
    if (const auto synced = versions.sync(); !synced)
        return std::unexpected(failed(synced.error()));
    return {};
}

std::expected<void, ProjectError> VersionSnapshots::take(const QString& bundle, const QString& name)
{
    const auto held = openWithVersions(bundle);
    if (!held)
        return std::unexpected(held.error());
    return take(held->first, held->second, name);
}

std::expected<void, ProjectError> VersionSnapshots::prune(const DirectoryHandle& versions, int keep)
{
    struct Entry {
        QString name;
        std::optional<std::int64_t> ageNanoseconds;
        int number; // orders snapshots of one store that share a time
    };
    const auto listed = versions.list();
    if (!listed)
        return std::unexpected(failed(listed.error()));
    // Only the snapshots this program makes: whatever else lies there is not ours to delete.
    std::vector<Entry> entries;
    for (const QString& name : *listed) {
        const auto parsed = snapshotAt(versions, name);
        if (!parsed)
            continue;
        entries.push_back({name, entryAgeNanoseconds(versions, name), parsed->second});
    }
    if (int(entries.size()) <= keep)
        return {};

    // Undated entries first (an empty optional orders before every value).
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.ageNanoseconds, a.number) < std::tie(b.ageNanoseconds, b.number);
    });
    // The newest whole snapshots stay, however many mixed or empty ones came after them.
    std::vector<bool> kept(entries.size(), false);
    int wholeFound = 0;
    for (std::size_t i = entries.size(); i-- > 0 && wholeFound < keptWholeSnapshots;) {
        const auto snapshot = versions.openFolder(entries[i].name);
        if (snapshot && ProjectBundle::holdsWholeSave(*snapshot)) {
            kept[i] = true;
            ++wholeFound;
        }
    }
    std::size_t excess = entries.size() - std::size_t(keep);
    for (std::size_t i = 0; i < entries.size() && excess > 0; ++i) {
        if (kept[i] || !snapshotAt(versions, entries[i].name))
            continue;
        if (const auto removed = versions.remove(entries[i].name); !removed)
            return std::unexpected(failed(removed.error()));
        --excess;
    }
    return {};
}

std::expected<void, ProjectError> VersionSnapshots::prune(const QString& bundle, int keep)
{
    const auto held = openWithVersions(bundle);
    if (!held)
        return std::unexpected(held.error());
    return prune(held->second, keep);
}

} // namespace tessaroy::project
