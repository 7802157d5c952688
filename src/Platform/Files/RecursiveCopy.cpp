#include "Platform/Files/RecursiveCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaroy::platform {

namespace {

std::expected<void, FileError> copyEntry(const QFileInfo& source, const QString& to)
{
    if (source.isSymLink()) {
        if (!QFile::link(source.symLinkTarget(), to))
            return std::unexpected(FileError {FileError::Kind::copyFailed, to});
        return {};
    }
    // A pipe, socket or device is read as it streams: a copy could wait for good, or never end.
    if (!source.isDir() && !source.isFile())
        return std::unexpected(FileError {
            FileError::Kind::copyFailed, source.filePath() + QStringLiteral(": not a file, folder or link")});
    if (!source.isDir()) {
        QFile file(source.filePath());
        if (!file.copy(to))
            return std::unexpected(
                FileError {FileError::Kind::copyFailed, to + QStringLiteral(": ") + file.errorString()});
        return {};
    }
    if (!QDir().mkpath(to))
        return std::unexpected(FileError {FileError::Kind::copyFailed, to});
    const QDir folder(source.filePath());
    const auto entries
        = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (auto copied = copyEntry(entry, to + QLatin1Char('/') + entry.fileName()); !copied)
            return copied;
    }
    return {};
}

// The canonical form of a path whose last parts may not exist yet.
QString resolvedPath(const QString& path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    QString missingTail;
    while (!info.exists() && !info.isRoot()) {
        missingTail.prepend(QLatin1Char('/') + info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    return QDir::cleanPath(info.canonicalFilePath() + missingTail);
}

} // namespace

std::expected<void, FileError> copyRecursively(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (!source.exists() && !source.isSymLink())
        return std::unexpected(FileError {FileError::Kind::notFound, from});
    const QFileInfo destination(to);
    if (destination.exists() || destination.isSymLink())
        return std::unexpected(FileError {FileError::Kind::destinationExists, to});
    if (source.isDir() && !source.isSymLink()) {
        const QString sourceRoot = source.canonicalFilePath() + QLatin1Char('/');
        if ((resolvedPath(to) + QLatin1Char('/')).startsWith(sourceRoot))
            return std::unexpected(FileError {FileError::Kind::destinationInsideSource, to});
    }
    return copyEntry(source, destination.absoluteFilePath());
}

} // namespace tessaroy::platform
