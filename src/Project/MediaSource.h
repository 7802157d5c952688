// A playable source for the production: a media file with its duration, a camera or a virtual
// camera. A plain value, stored nowhere; any thread.
#pragma once

#include "Project/ProjectError.h"
#include "Project/ProjectMediaReference.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <variant>

namespace tessaroy::project {

struct MediaSource {
    struct Media {
        QUrl url;
        double durationSeconds = 0;
        bool operator==(const Media&) const = default;
    };
    struct Camera {
        QString deviceId;
        bool operator==(const Camera&) const = default;
    };
    struct VirtualCamera {
        QUuid id;
        bool operator==(const VirtualCamera&) const = default;
    };

    std::variant<Media, Camera, VirtualCamera> source;

    bool operator==(const MediaSource&) const = default;
};

// The file a reference names: a relative path joins the bundle folder and must stay inside it,
// links resolved (invalidMediaPath otherwise, also for an absolute relativePath); the absolute
// path of a reference without a relative one is taken as it is.
std::expected<QString, ProjectError> resolveMediaPath(
    const ProjectMediaReference& reference, const QString& bundleFolder);

// The reference as a media source (duration 0 when unknown), its file resolved as above.
std::expected<MediaSource, ProjectError> asContentSource(
    const ProjectMediaReference& reference, const QString& bundleFolder);

} // namespace tessaroy::project
