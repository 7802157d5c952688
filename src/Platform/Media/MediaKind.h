// The one table of file extensions by media kind, shared by everything that sorts files into
// videos, sounds and still pictures: the main window's import, the media library, the project's
// scan of its "media" folder and the keyer's background. Extensions are compared after
// lower-casing; HEIC and HEIF are still pictures. Header only, so users need not link FFmpeg.
// Free functions; any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tessaroy::platform {

enum class MediaKind { video, audio, image };

// The extensions of one kind, lower case, without the dot.
inline const QStringList& mediaExtensions(MediaKind kind)
{
    static const QStringList videos {"mp4", "mov", "m4v", "avi", "mkv", "webm", "hevc"};
    static const QStringList audios {"mp3", "wav", "aac", "m4a", "flac"};
    static const QStringList images {"jpg", "jpeg", "png", "gif", "tiff", "bmp", "heic", "heif"};
    switch (kind) {
    case MediaKind::video:
        return videos;
    case MediaKind::audio:
        return audios;
    case MediaKind::image:
        break;
    }
    return images;
}

// The kind of an extension (without the dot, any case); none for one the table does not list.
inline std::optional<MediaKind> mediaKindForExtension(QStringView extension)
{
    const QString lower = extension.toString().toLower();
    for (MediaKind kind : {MediaKind::video, MediaKind::audio, MediaKind::image}) {
        if (mediaExtensions(kind).contains(lower))
            return kind;
    }
    return std::nullopt;
}

// The kind of a file by the extension of its name; a file the table does not know counts as video,
// so a player gets to try it.
inline MediaKind mediaKindForFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype slash = fileName.lastIndexOf(u'/');
    if (dot < 0 || dot < slash)
        return MediaKind::video;
    return mediaKindForExtension(QStringView(fileName).mid(dot + 1)).value_or(MediaKind::video);
}

} // namespace tessaroy::platform
