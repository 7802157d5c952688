/*
 * Maps the media kinds to their stored text, symbol and badge, and finds the kind for a stored
 * text, a platform kind or a file name.
 */
#include "Media/MediaFileType.h"

namespace tessaroy::media {

QString rawValue(MediaFileType type)
{
    switch (type) {
    case MediaFileType::video:
        return QStringLiteral("video");
    case MediaFileType::audio:
        return QStringLiteral("audio");
    case MediaFileType::image:
        return QStringLiteral("image");
    }
    // Reached only by a value outside the enum; the null string matches none of the stored texts.
    return {};
}

std::optional<MediaFileType> mediaFileTypeFromRawValue(const QString& raw)
{
    // Searching through `rawValue` keeps both directions in step: a new kind needs its text there
    // and its entry in the array. "Video" finds nothing, as case counts.
    for (MediaFileType type : allMediaFileTypes) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

QString icon(MediaFileType type)
{
    switch (type) {
    case MediaFileType::video:
        return QStringLiteral("video.fill");
    case MediaFileType::audio:
        return QStringLiteral("waveform");
    case MediaFileType::image:
        return QStringLiteral("photo.fill");
    }
    return {};
}

QString displayName(MediaFileType type)
{
    switch (type) {
    case MediaFileType::video:
        return QStringLiteral("VIDEO");
    case MediaFileType::audio:
        return QStringLiteral("AUDIO");
    case MediaFileType::image:
        return QStringLiteral("IMAGE");
    }
    return {};
}

MediaFileType mediaFileType(platform::MediaKind kind)
{
    switch (kind) {
    case platform::MediaKind::video:
        return MediaFileType::video;
    case platform::MediaKind::audio:
        return MediaFileType::audio;
    // Images share the final return, which also serves a value outside the enum.
    case platform::MediaKind::image:
        break;
    }
    return MediaFileType::image;
}

MediaFileType mediaFileTypeForFileName(const QString& fileName)
{
    return mediaFileType(platform::mediaKindForFileName(fileName));
}

} // namespace tessaroy::media
