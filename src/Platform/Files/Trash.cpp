#include "Platform/Files/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaroy::platform {

std::expected<QString, FileError> moveToTrash(const QString& path)
{
    const QFileInfo item(path);
    if (!item.exists() && !item.isSymLink())
        return std::unexpected(FileError {FileError::Kind::notFound, path});
    // Without the data folder Qt finds no home trash and makes one in the working directory.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString pathInTrash;
    if (!QFile::moveToTrash(path, &pathInTrash))
        return std::unexpected(FileError {FileError::Kind::trashFailed, path});
    return pathInTrash;
}

} // namespace tessaroy::platform
