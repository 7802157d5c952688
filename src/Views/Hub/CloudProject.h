// One project kept in online storage, as the cloud projects section hands it to its card. Each
// record gets an identity of its own when made. A value; any thread.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace tessaroy::views {

struct CloudProject {
    CloudProject(QString title, QDateTime lastModified, std::optional<QUrl> thumbnailURL, qint64 fileSize,
        bool isShared, QStringList collaborators);

    QUuid id;
    QString title;
    QDateTime lastModified;
    std::optional<QUrl> thumbnailURL;
    qint64 fileSize = 0; // bytes
    bool isShared = false;
    QStringList collaborators;
};

} // namespace tessaroy::views
