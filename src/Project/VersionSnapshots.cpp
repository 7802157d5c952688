#include "Project/VersionSnapshots.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Project/BundleEntry.h"
#include "Project/FolderEntries.h"
#include "Project/ProjectBundle.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessaroy::project {

namespace fs = std::filesystem;

namespace {

fs::path snapshotFsPath(const QString& path)
{
    return ProjectBundle::fileSystemPath(path);
}

std::int64_t nanoseconds(const statx_timestamp& stamp)
{
    return std::int64_t(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
}

// Birth time where the file system keeps one, else modification time, else the name's time.
std::optional<std::int64_t> entryAgeNanoseconds(const QString& path, const QString& name)
{
    struct statx info { };
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME,
            &info)
        == 0) {
        if ((info.stx_mask & STATX_BTIME) && (info.stx_btime.tv_sec != 0 || info.stx_btime.tv_nsec != 0))
            return nanoseconds(info.stx_btime);
        if (info.stx_mask & STATX_MTIME)
            return nanoseconds(info.stx_mtime);
    }
    if (const auto parsed = VersionSnapshots::parseSnapshotName(name))
        return parsed->first.toMSecsSinceEpoch() * 1'000'000;
    return std::nullopt;
}

// A new file of `bytes`, on disk before this returns; never through a link left at `path`.
std::expected<void, ProjectError> writeSynced(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(
            ProjectError::fileSystem(path, std::error_code(errno, std::generic_category())));
    qsizetype written = 0;
    bool done = true;
    while (written < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            done = false;
            break;
        }
        written += wrote;
    }
    done = done && ::fsync(fd) == 0;
    const std::error_code error(errno, std::generic_category());
    ::close(fd);
    if (!done)
        return std::unexpected(ProjectError::fileSystem(path, error));
    return {};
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

std::expected<QString, ProjectError> VersionSnapshots::versionsFolderOf(const QString& bundle)
{
    const QString name = QString::fromUtf8(ProjectBundle::versionsFolder);
    if (auto checked = BundleEntry::check(bundle, name, BundleEntry::Type::folder); !checked)
        return std::unexpected(checked.error());
    return QDir(bundle).filePath(name);
}

std::optional<std::pair<QDateTime, int>> VersionSnapshots::snapshotAt(
    const QString& versionsFolder, const QString& name)
{
    const auto parsed = parseSnapshotName(name);
    if (!parsed || !BundleEntry::check(versionsFolder, name, BundleEntry::Type::folder))
        return std::nullopt;
    return parsed;
}

int VersionSnapshots::nextNumber(const QString& versionsFolder)
{
    int next = 0;
    for (const fs::directory_entry& entry :
        FolderEntries::list(versionsFolder).value_or(FolderEntries::Entries {})) {
        if (const auto parsed
            = snapshotAt(versionsFolder, QFile::decodeName(entry.path().filename().c_str())))
            next = std::max(next, parsed->second + 1);
    }
    return next;
}

std::expected<void, ProjectError> VersionSnapshots::take(const QString& bundle, const QString& name)
{
    const auto versionsFolder = versionsFolderOf(bundle);
    if (!versionsFolder)
        return std::unexpected(versionsFolder.error());
    const QString& versions = *versionsFolder;
    const QString snapshot = QDir(versions).filePath(name);
    // Filled under a name no reader takes for a snapshot, then renamed: a snapshot cut short by a
    // crash is never found as one.
    const QString partial = QDir(versions).filePath(QStringLiteral(".partial-") + name);
    std::error_code error;
    fs::remove_all(snapshotFsPath(partial), error);
    fs::create_directories(snapshotFsPath(partial), error);
    if (error)
        return std::unexpected(ProjectError::fileSystem(partial, error));
    for (const QString& file : ProjectBundle::recordFiles()) {
        if (!fs::exists(fs::symlink_status(snapshotFsPath(QDir(bundle).filePath(file)), error)))
            continue;
        // Read as every record is: a link or a pipe among them is refused, not followed or waited on.
        const auto bytes = BundleEntry::read(bundle, file);
        // One over the bound held nothing the open could take; the snapshot keeps what it took.
        if (!bytes && bytes.error().kind == ProjectError::Kind::recordTooLarge)
            continue;
        if (!bytes)
            return std::unexpected(bytes.error());
        // Flushed as the records are, so the copy is on disk before the rename names it.
        if (auto written = writeSynced(QDir(partial).filePath(file), *bytes); !written)
            return written;
    }
    if (const auto synced = platform::syncFolder(partial); !synced)
        return std::unexpected(ProjectError::fileSystem(synced.error()));
    fs::rename(snapshotFsPath(partial), snapshotFsPath(snapshot), error);
    if (error)
        return std::unexpected(ProjectError::fileSystem(snapshot, error));
    if (const auto synced = platform::syncFolder(versions); !synced)
        return std::unexpected(ProjectError::fileSystem(synced.error()));
    return {};
}

std::expected<void, ProjectError> VersionSnapshots::prune(const QString& bundle, int keep)
{
    struct Entry {
        fs::path path;
        std::optional<std::int64_t> ageNanoseconds;
        int number; // orders snapshots of one store that share a time
    };
    const auto versions = versionsFolderOf(bundle);
    if (!versions)
        return std::unexpected(versions.error());
    const QString& versionsFolder = *versions;
    const auto listed = FolderEntries::list(versionsFolder);
    if (!listed)
        return std::unexpected(listed.error());
    // Only the snapshots this program makes: whatever else lies there is not ours to delete.
    std::vector<Entry> entries;
    for (const fs::directory_entry& item : *listed) {
        const QString name = QFile::decodeName(item.path().filename().c_str());
        const auto parsed = snapshotAt(versionsFolder, name);
        if (!parsed)
            continue;
        entries.push_back(
            {item.path(), entryAgeNanoseconds(QFile::decodeName(item.path().c_str()), name), parsed->second});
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
        if (ProjectBundle::holdsWholeSave(QFile::decodeName(entries[i].path.c_str()))) {
            kept[i] = true;
            ++wholeFound;
        }
    }
    std::size_t excess = entries.size() - std::size_t(keep);
    std::error_code error;
    for (std::size_t i = 0; i < entries.size() && excess > 0; ++i) {
        const QString name = QFile::decodeName(entries[i].path.filename().c_str());
        if (kept[i] || !snapshotAt(versionsFolder, name))
            continue;
        fs::remove_all(entries[i].path, error);
        if (error)
            return std::unexpected(
                ProjectError::fileSystem(QFile::decodeName(entries[i].path.c_str()), error));
        --excess;
    }
    return {};
}

} // namespace tessaroy::project
