/*
 * Moves the arguments into the record and gives it a random id; copies share that id, while a
 * second record built from equal values gets another.
 */
#include "Views/Hub/CloudProject.h"

namespace tessaroy::views {

CloudProject::CloudProject(QString title, QDateTime lastModified, std::optional<QUrl> thumbnailURL,
    qint64 fileSize, bool isShared, QStringList collaborators)
    : id(QUuid::createUuid())
    , title(std::move(title))
    , lastModified(std::move(lastModified))
    , thumbnailURL(std::move(thumbnailURL))
    , fileSize(fileSize)
    , isShared(isShared)
    , collaborators(std::move(collaborators))
{
}

} // namespace tessaroy::views
