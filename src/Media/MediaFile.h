// The record of one media file of the library: what it is called, where it lies and what kind it is.
// Two records are the same file when their ids are equal, whatever else differs. A plain value, copied
// into bus sources and layers; any thread.
#pragma once

#include "Media/MediaFileType.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace tessaroy::media {

struct MediaFile {
    QUuid id = QUuid::createUuid();
    QString name;
    QUrl url;
    std::optional<double> durationSeconds;
    MediaFileType fileType = MediaFileType::video;

    bool operator==(const MediaFile& other) const { return id == other.id; }
};

} // namespace tessaroy::media
