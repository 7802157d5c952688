#include "Platform/Files/AtomicFileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaroy::platform {

namespace {

const QRegularExpression& temporaryNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\..+\.(\d+)\.[0-9a-f]{8}\.tessaroy-write\.tmp$)"));
    return pattern;
}

QString systemMessage(const QString& path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// The folder a file is written in, held so the temporary file and the rename meet in it.
std::expected<DirectoryHandle, FileError> folderOf(const QFileInfo& target)
{
    auto folder = DirectoryHandle::open(target.absolutePath(), DirectoryHandle::LastLink::followed);
    if (!folder)
        return std::unexpected(FileError {FileError::Kind::openFailed, folder.error().detail});
    return folder;
}

} // namespace

bool isAtomicWriteTemporaryFile(const QString& fileName)
{
    return temporaryNamePattern().match(fileName).hasMatch();
}

std::expected<QString, FileError> writeTemporaryFileBeside(const QString& path, QByteArrayView bytes)
{
    const QFileInfo target(path);
    const auto folder = folderOf(target);
    if (!folder)
        return std::unexpected(folder.error());
    const auto temporary = folder->writeTemporary(target.fileName(), bytes);
    if (!temporary)
        return std::unexpected(temporary.error());
    return folder->pathOf(*temporary);
}

std::expected<void, FileError> syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(FileError {FileError::Kind::syncFailed, systemMessage(folder)});
    const int result = ::fsync(fd);
    const FileError error {FileError::Kind::syncFailed, systemMessage(folder)};
    ::close(fd);
    if (result != 0)
        return std::unexpected(error);
    return {};
}

std::expected<void, FileError> replaceWithTemporaryFile(const QString& temporaryPath, const QString& path)
{
    if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(path).constData()) != 0) {
        FileError error {FileError::Kind::renameFailed, systemMessage(path)};
        ::unlink(QFile::encodeName(temporaryPath).constData());
        return std::unexpected(error);
    }
    return syncFolder(QFileInfo(path).absolutePath());
}

std::expected<void, FileError> writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    const QFileInfo target(path);
    const auto folder = folderOf(target);
    if (!folder)
        return std::unexpected(folder.error());
    return folder->writeAtomically(target.fileName(), bytes);
}

std::expected<void, FileError> writeFileAtomicallyIn(
    const DirectoryHandle& folder, const QString& name, QByteArrayView bytes)
{
    return folder.writeAtomically(name, bytes);
}

int removeStaleTemporaryFiles(const DirectoryHandle& folder)
{
    int removed = 0;
    for (const QString& name : folder.list().value_or(QStringList {})) {
        const auto match = temporaryNamePattern().match(name);
        if (!match.hasMatch()
            || folder.entry(name).value_or(DirectoryHandle::Entry {}).type
                != DirectoryHandle::EntryType::file)
            continue;
        const pid_t writer = pid_t(match.captured(1).toLongLong());
        // A writer that still runs may be about to rename its file; leave it alone.
        const bool writerRunning = writer > 0 && (::kill(writer, 0) == 0 || errno == EPERM);
        if (writerRunning)
            continue;
        if (folder.remove(name))
            ++removed;
    }
    return removed;
}

} // namespace tessaroy::platform
