#include "Platform/Files/Trash.h"

#include <QFile>
#include <QFileInfo>

namespace tessaroy::platform {

std::expected<QString, FileError> moveToTrash(const QString& path)
{
    const QFileInfo item(path);
    if (!item.exists() && !item.isSymLink())
        return std::unexpected(FileError {FileError::Kind::notFound, path});
    QString pathInTrash;
    if (!QFile::moveToTrash(path, &pathInTrash))
        return std::unexpected(FileError {FileError::Kind::trashFailed, path});
    return pathInTrash;
}

} // namespace tessaroy::platform
