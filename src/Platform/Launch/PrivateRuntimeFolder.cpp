/*
 * Picks the runtime folder by testing candidates with isPrivateFolder: the one from the
 * environment first, then one made in the temp folder, which must pass the same test.
 */
#include "Platform/Launch/PrivateRuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaroy::platform {

bool isPrivateFolder(const QString& path)
{
    struct stat status { };
    // lstat does not follow a link, so a link to a private folder fails the directory test.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

std::expected<QString, QString> privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("tessaroy-%1").arg(::geteuid()));
    // An existing folder is no error, as an earlier start may have made it; the check below
    // decides whether it will do.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(
            QStringLiteral("cannot make %1: %2").arg(own, QString::fromLocal8Bit(std::strerror(errno))));
    if (!isPrivateFolder(own))
        return std::unexpected(QStringLiteral("%1 is not a folder of this user's alone").arg(own));
    return own;
}

} // namespace tessaroy::platform
