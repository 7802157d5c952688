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
    return {};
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

} // namespace tessaroy::media
