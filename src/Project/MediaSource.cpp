#include "Project/MediaSource.h"

#include "Project/ProjectBundle.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace tessaroy::project {

namespace fs = std::filesystem;

namespace {

// Whether `path`, with every link in it resolved, lies below `folder`, with its links resolved.
bool staysInside(const QString& path, const QString& folder)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(ProjectBundle::fileSystemPath(path), error);
    if (error)
        return false;
    const fs::path root = fs::weakly_canonical(ProjectBundle::fileSystemPath(folder), error);
    if (error)
        return false;
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return rootEnd == root.end() && pathAt != resolved.end();
}

} // namespace

std::expected<QString, ProjectError> resolveMediaPath(
    const ProjectMediaReference& reference, const QString& bundleFolder)
{
    const QString path = reference.resolvedPath();
    const bool absolute = QFileInfo(path).isAbsolute();
    // Only a linked file's own path may point outside: a relative path never does.
    if (absolute && !reference.relativePath)
        return QDir::cleanPath(path);
    // A stored relative path comes from a file anyone may have edited: it must stay inside, also
    // through a link in "media" or "media" itself a link.
    const QString bundle = QDir::cleanPath(QDir(bundleFolder).absolutePath());
    const QString joined = QDir::cleanPath(bundle + QLatin1Char('/') + path);
    if (path.isEmpty() || absolute || !joined.startsWith(bundle + QLatin1Char('/'))
        || !staysInside(joined, bundle))
        return std::unexpected(ProjectError {ProjectError::Kind::invalidMediaPath, path});
    return joined;
}

std::expected<MediaSource, ProjectError> asContentSource(
    const ProjectMediaReference& reference, const QString& bundleFolder)
{
    const auto path = resolveMediaPath(reference, bundleFolder);
    if (!path)
        return std::unexpected(path.error());
    // Built in place: a moved-in variant leaves GCC's sanitizer build unsure of the alternatives
    // it never holds.
    return std::expected<MediaSource, ProjectError>(
        std::in_place, MediaSource::Media {QUrl::fromLocalFile(*path), reference.duration.value_or(0.0)});
}

} // namespace tessaroy::project
