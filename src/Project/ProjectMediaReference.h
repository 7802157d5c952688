// One media file of a project: where it came from, where it lies now (copied into the bundle's
// "media" folder, or linked outside it through a bookmark), its kind, size, duration and change
// time. A plain value; copies move between the media library, storage and the main thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace tessaroy::project {

struct ProjectMediaReference {
    enum class MediaType { video, audio, image };

    ProjectMediaReference() = default;
    ProjectMediaReference(QString originalPath, QString fileName, MediaType mediaType, bool isLinked)
        : originalPath(std::move(originalPath))
        , fileName(std::move(fileName))
        , mediaType(mediaType)
        , isLinked(isLinked)
    {
    }

    const QUuid& id() const { return m_id; }

    // relativePath, else absolutePath, else originalPath; a present empty string counts. A
    // relative result is relative to the bundle folder and joined to it by the caller.
    QString resolvedPath() const;

    QString originalPath;
    std::optional<QString> relativePath;
    std::optional<QString> absolutePath;
    QString fileName;
    qint64 fileSize = 0;
    std::optional<double> duration; // seconds
    MediaType mediaType = MediaType::video;
    std::optional<QString> thumbnailPath;
    bool isLinked = false;
    QDateTime lastModified = QDateTime::currentDateTimeUtc();
    std::optional<QByteArray> fileBookmark;

    bool operator==(const ProjectMediaReference&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &ProjectMediaReference::m_id),
            jsonField("originalPath", &ProjectMediaReference::originalPath),
            jsonField("relativePath", &ProjectMediaReference::relativePath),
            jsonField("absolutePath", &ProjectMediaReference::absolutePath),
            jsonField("fileName", &ProjectMediaReference::fileName),
            jsonField("fileSize", &ProjectMediaReference::fileSize),
            jsonField("duration", &ProjectMediaReference::duration),
            jsonField("mediaType", &ProjectMediaReference::mediaType),
            jsonField("thumbnailPath", &ProjectMediaReference::thumbnailPath),
            jsonField("isLinked", &ProjectMediaReference::isLinked),
            jsonField("lastModified", &ProjectMediaReference::lastModified),
            jsonField("fileBookmark", &ProjectMediaReference::fileBookmark)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

constexpr std::array<platform::RawValue<ProjectMediaReference::MediaType>, 3> rawValueTable(
    ProjectMediaReference::MediaType)
{
    using enum ProjectMediaReference::MediaType;
    return {{{video, "video"}, {audio, "audio"}, {image, "image"}}};
}

} // namespace tessaroy::project
