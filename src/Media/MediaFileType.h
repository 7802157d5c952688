// The kinds of media file the library holds. Its text is the case name; `icon` names the symbol the
// lists show for it and `displayName` the badge text. A plain value; any thread.
#pragma once

#include "Platform/Media/MediaKind.h"

#include <QString>

#include <array>
#include <optional>

namespace tessaroy::media {

enum class MediaFileType { video, audio, image };

// video, audio, image: the order of the lists.
inline constexpr std::array<MediaFileType, 3> allMediaFileTypes {
    MediaFileType::video, MediaFileType::audio, MediaFileType::image};

// "video", "audio", "image".
QString rawValue(MediaFileType type);
// The case whose text is exactly `raw` (case-sensitive); none for any other text.
std::optional<MediaFileType> mediaFileTypeFromRawValue(const QString& raw);
// "video.fill", "waveform", "photo.fill".
QString icon(MediaFileType type);
// "VIDEO", "AUDIO", "IMAGE".
QString displayName(MediaFileType type);

MediaFileType mediaFileType(platform::MediaKind kind);
// By the shared extension table; a name it does not list is a video.
MediaFileType mediaFileTypeForFileName(const QString& fileName);

} // namespace tessaroy::media
