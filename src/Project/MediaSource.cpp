#include "Project/MediaSource.h"

#include <QDir>
#include <QFileInfo>

namespace tessaroy::project {

std::expected<QString, ProjectError> resolveMediaPath(
    const ProjectMediaReference& reference, const QString& bundleFolder)
{
    const QString path = reference.resolvedPath();
    if (QFileInfo(path).isAbsolute())
        return QDir::cleanPath(path);
    // A stored relative path comes from a file anyone may have edited: it must stay inside.
    const QString bundle = QDir::cleanPath(QDir(bundleFolder).absolutePath());
    const QString joined = QDir::cleanPath(bundle + QLatin1Char('/') + path);
    if (path.isEmpty() || !joined.startsWith(bundle + QLatin1Char('/')))
        return std::unexpected(ProjectError {ProjectError::Kind::invalidMediaPath, path});
    return joined;
}

std::expected<MediaSource, ProjectError> asContentSource(
    const ProjectMediaReference& reference, const QString& bundleFolder)
{
    const auto path = resolveMediaPath(reference, bundleFolder);
    if (!path)
        return std::unexpected(path.error());
    return MediaSource {MediaSource::Media {QUrl::fromLocalFile(*path), reference.duration.value_or(0.0)}};
}

} // namespace tessaroy::project
