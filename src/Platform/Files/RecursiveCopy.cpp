/*
 * Copies one entry by its type, and a folder by recursion: copyEntry opens it, copyFolder makes
 * its counterpart, and copyFolderContents calls copyEntry for each name inside. copyRecursively
 * checks the two paths, then opens both parent folders and enters the same chain; from there on,
 * entries are reached by single names relative to held descriptors. The first failure ends the
 * whole copy. Each level of nesting keeps a source and a destination folder open until its
 * contents are done.
 */
#include "Platform/Files/RecursiveCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace tessaroy::platform {

namespace {

// The default argument reads errno at the call, so call this before any cleanup that could change
// errno.
FileError copyFailed(const QString& path, int error = errno)
{
    return FileError {FileError::Kind::copyFailed,
        path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
}

std::expected<void, FileError> copyLink(
    const DirectoryHandle& from, const QString& name, const DirectoryHandle& into, const QString& as)
{
    // readlinkat adds no terminator; the extra byte leaves room for one even when PATH_MAX bytes
    // are filled.
    std::array<char, PATH_MAX + 1> target {};
    const ssize_t length
        = ::readlinkat(from.descriptor(), QFile::encodeName(name).constData(), target.data(), PATH_MAX);
    if (length < 0)
        return std::unexpected(copyFailed(from.pathOf(name)));
    target[std::size_t(length)] = '\0';
    // The target is copied as text, so a relative link is resolved from the copy's own place. An
    // existing entry under the new name makes this fail.
    if (::symlinkat(target.data(), into.descriptor(), QFile::encodeName(as).constData()) != 0)
        return std::unexpected(copyFailed(into.pathOf(as)));
    return {};
}

std::expected<void, FileError> copyFile(
    const DirectoryHandle& from, const QString& name, const DirectoryHandle& into, const QString& as)
{
    const QString source = from.pathOf(name);
    // O_NOFOLLOW refuses a link put here since the listing, and O_NONBLOCK keeps a pipe without a
    // writer from holding the open.
    const int in = ::openat(from.descriptor(), QFile::encodeName(name).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return std::unexpected(copyFailed(source));
    struct stat info { };
    // Checked on what was opened: a file swapped for a pipe since the listing is still refused.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return std::unexpected(
            FileError {FileError::Kind::copyFailed, source + QStringLiteral(": not a file, folder or link")});
    }
    // O_EXCL means an existing entry is never overwritten. Only the permission bits carry over,
    // less the umask: a source mode of 04755 asks for 0755.
    const int out = ::openat(into.descriptor(), QFile::encodeName(as).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        // Built before the close below, which could overwrite errno.
        const FileError error = copyFailed(into.pathOf(as));
        ::close(in);
        return std::unexpected(error);
    }
    std::vector<char> buffer(1 << 20);
    std::expected<void, FileError> copied;
    while (copied) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            copied = std::unexpected(copyFailed(source));
            break;
        }
        if (got == 0)
            break;
        // A write may take only part of the buffer: with 1000 bytes read and 600 written, the next
        // pass writes the remaining 400 from offset 600.
        for (ssize_t written = 0; written < got;) {
            const ssize_t wrote = ::write(out, buffer.data() + written, std::size_t(got - written));
            if (wrote < 0 && errno == EINTR)
                continue;
            // Zero counts as a failure too, or the loop could spin without progress. The break
            // leaves only the inner loop; the outer one then stops because copied holds an error.
            if (wrote <= 0) {
                copied = std::unexpected(copyFailed(into.pathOf(as)));
                break;
            }
            written += wrote;
        }
    }
    ::close(in);
    // Some file systems report a failed write only on close, so its result counts, but an earlier
    // error is kept as the cause.
    if (::close(out) != 0 && copied)
        copied = std::unexpected(copyFailed(into.pathOf(as)));
    return copied;
}

std::expected<void, FileError> copyEntry(
    const DirectoryHandle& from, const QString& name, const DirectoryHandle& into, const QString& as)
{
    const auto entry = from.entry(name);
    if (!entry)
        return std::unexpected(FileError {FileError::Kind::copyFailed, entry.error().detail});
    switch (entry->type) {
    case DirectoryHandle::EntryType::missing:
        // A listed name can vanish before its turn; that fails the copy rather than being skipped.
        return std::unexpected(FileError {FileError::Kind::notFound, from.pathOf(name)});
    case DirectoryHandle::EntryType::link:
        return copyLink(from, name, into, as);
    case DirectoryHandle::EntryType::file:
        return copyFile(from, name, into, as);
    case DirectoryHandle::EntryType::folder: {
        const auto folder = from.openFolder(name);
        if (!folder)
            return std::unexpected(FileError {FileError::Kind::copyFailed, folder.error().detail});
        return copyFolder(*folder, into, as);
    }
    case DirectoryHandle::EntryType::other:
        break;
    }
    // A pipe, socket or device is read as it streams: a copy could wait for good, or never end.
    return std::unexpected(FileError {
        FileError::Kind::copyFailed, from.pathOf(name) + QStringLiteral(": not a file, folder or link")});
}

// The canonical form of a path whose last parts may not exist yet.
QString resolvedPath(const QString& path)
{
    // Walks up to the nearest existing parent, collecting the missing names. If /a/link leads to
    // /b, then /a/link/x/y with no x gives the tail /x/y and the result /b/x/y. cleanPath folds
    // the double slash that arises when that parent is the root.
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    QString missingTail;
    while (!info.exists() && !info.isRoot()) {
        missingTail.prepend(QLatin1Char('/') + info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    return QDir::cleanPath(info.canonicalFilePath() + missingTail);
}

} // namespace

std::expected<void, FileError> copyFolder(
    const DirectoryHandle& folder, const DirectoryHandle& into, const QString& name)
{
    // Must precede makeNewFolder: a copy made inside its own source would turn up in the listing
    // and be copied into itself again and again.
    if (into.isInside(folder))
        return std::unexpected(FileError {FileError::Kind::destinationInsideSource, into.pathOf(name)});
    const auto copy = into.makeNewFolder(name);
    if (!copy) {
        using enum FileError::Kind;
        // These two kinds tell the caller that the destination name was the trouble, so they pass
        // through; others become copyFailed. In this block copyFailed is the enumerator, which
        // hides the helper function of that name.
        const bool refused = copy.error().kind == destinationExists || copy.error().kind == folderReplaced;
        return std::unexpected(refused ? copy.error() : FileError {copyFailed, copy.error().detail});
    }
    return copyFolderContents(folder, *copy);
}

std::expected<void, FileError> copyFolderContents(const DirectoryHandle& folder, const DirectoryHandle& copy)
{
    const auto names = folder.list();
    if (!names)
        return std::unexpected(FileError {FileError::Kind::copyFailed, names.error().detail});
    for (const QString& entry : *names) {
        if (auto copied = copyEntry(folder, entry, copy, entry); !copied)
            return copied;
    }
    return {};
}

std::expected<void, FileError> copyRecursively(const QString& from, const QString& to)
{
    // Cleaning drops a trailing slash, so /a/b/ still yields the file name b used at the end.
    const QFileInfo source(QDir::cleanPath(QFileInfo(from).absoluteFilePath()));
    // exists() follows links and is false for a dangling one; isSymLink() lets that be copied as a
    // link.
    if (!source.exists() && !source.isSymLink())
        return std::unexpected(FileError {FileError::Kind::notFound, from});
    const QFileInfo destination(QDir::cleanPath(QFileInfo(to).absoluteFilePath()));
    if (destination.exists() || destination.isSymLink())
        return std::unexpected(FileError {FileError::Kind::destinationExists, to});
    if (source.isDir() && !source.isSymLink()) {
        // The slash on both sides compares whole names: with source /a/b, the destination /a/bc is
        // allowed and /a/b/c is refused. Checked before mkpath, so a refused copy creates no
        // folders inside the source.
        const QString sourceRoot = source.canonicalFilePath() + QLatin1Char('/');
        if ((resolvedPath(to) + QLatin1Char('/')).startsWith(sourceRoot))
            return std::unexpected(FileError {FileError::Kind::destinationInsideSource, to});
    }
    if (!QDir().mkpath(destination.absolutePath()))
        return std::unexpected(FileError {FileError::Kind::copyFailed, destination.absolutePath()});
    // Links are followed in reaching the parent folders only; the last name goes to copyEntry,
    // which treats a link there as a link.
    const auto sourceFolder
        = DirectoryHandle::open(source.absolutePath(), DirectoryHandle::LastLink::followed);
    if (!sourceFolder)
        return std::unexpected(FileError {FileError::Kind::copyFailed, sourceFolder.error().detail});
    const auto destinationFolder
        = DirectoryHandle::open(destination.absolutePath(), DirectoryHandle::LastLink::followed);
    if (!destinationFolder)
        return std::unexpected(FileError {FileError::Kind::copyFailed, destinationFolder.error().detail});
    return copyEntry(*sourceFolder, source.fileName(), *destinationFolder, destination.fileName());
}

} // namespace tessaroy::platform
