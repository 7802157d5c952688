#include "Platform/Files/AtomicFileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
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

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

bool isAtomicWriteTemporaryFile(const QString& fileName)
{
    return temporaryNamePattern().match(fileName).hasMatch();
}

std::expected<QString, FileError> writeTemporaryFileBeside(const QString& path, QByteArrayView bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();

    QString temporaryPath;
    int fd = -1;
    // O_EXCL: never reuse a name another writer holds; retry on the rare clash.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporaryPath = folder
            + QStringLiteral("/.%1.%2.%3.tessaroy-write.tmp")
                  .arg(target.fileName())
                  .arg(::getpid())
                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(
            QFile::encodeName(temporaryPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return std::unexpected(FileError {FileError::Kind::openFailed, systemMessage(temporaryPath)});
    }
    if (fd < 0)
        return std::unexpected(FileError {FileError::Kind::openFailed, systemMessage(temporaryPath)});

    // Replacing a file keeps its permissions (a private file stays private).
    struct stat existing { };
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);

    auto fail = [&](FileError::Kind kind) {
        FileError error {kind, systemMessage(temporaryPath)};
        ::close(fd);
        ::unlink(QFile::encodeName(temporaryPath).constData());
        return std::unexpected(error);
    };
    if (!writeAll(fd, bytes))
        return fail(FileError::Kind::writeFailed);
    if (::fsync(fd) != 0)
        return fail(FileError::Kind::syncFailed);
    if (::close(fd) != 0) {
        FileError error {FileError::Kind::writeFailed, systemMessage(temporaryPath)};
        ::unlink(QFile::encodeName(temporaryPath).constData());
        return std::unexpected(error);
    }
    return temporaryPath;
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
    const auto temporaryPath = writeTemporaryFileBeside(path, bytes);
    if (!temporaryPath)
        return std::unexpected(temporaryPath.error());
    return replaceWithTemporaryFile(*temporaryPath, path);
}

int removeStaleTemporaryFiles(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    const auto names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const auto match = temporaryNamePattern().match(name);
        if (!match.hasMatch())
            continue;
        const pid_t writer = pid_t(match.captured(1).toLongLong());
        // A writer that still runs may be about to rename its file; leave it alone.
        const bool writerRunning = writer > 0 && (::kill(writer, 0) == 0 || errno == EPERM);
        if (writerRunning)
            continue;
        if (QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

} // namespace tessaroy::platform
