/*
 * Finds the nearest existing folder above a recording's path and asks the system whether that
 * folder could take the file. The checks run from the most basic to the least, and the first that
 * fails gives the answer.
 */
#include "Recording/RecordingFolderCheck.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tessaroy::recording {

namespace {

// The C library words the reason in the locale's encoding, hence the local 8-bit conversion.
QString systemReason(const QString& path, int error)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString RecordingFolderCheck::problemWith(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString folder = QFileInfo(path).absolutePath();
    // The folder the file needs may not exist yet: the one that would have to take it is the nearest
    // that does.
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        // The root is its own parent, so the climb ends here instead of looping.
        if (parent == folder)
            break;
        folder = parent;
    }
    const QFileInfo found(folder);
    if (!found.isDir())
        return systemReason(folder, ENOTDIR);
    const QByteArray encoded = QFile::encodeName(folder);
    // Creating a file in a folder needs both write and search permission on it.
    if (::access(encoded.constData(), W_OK | X_OK) != 0)
        return systemReason(folder, errno);
    struct statvfs space { };
    if (::statvfs(encoded.constData(), &space) == 0 && space.f_bavail == 0)
        return systemReason(folder, ENOSPC);
    // The nearest folder is fine but is not the one asked for: with only /media there,
    // /media/show/a.mov gives "/media/show: No such file or directory".
    if (QFileInfo(path).absolutePath() != folder)
        return systemReason(QFileInfo(path).absolutePath(), ENOENT);
    return {};
}

} // namespace tessaroy::recording
