// The kinds of media file the library holds. Its text is the case name; `icon` names the symbol the
// lists show for it. A plain value; any thread.
#pragma once

#include <QString>

namespace tessaroy::media {

enum class MediaFileType { video, audio, image };

// "video", "audio", "image".
QString rawValue(MediaFileType type);
// "video.fill", "waveform", "photo.fill".
QString icon(MediaFileType type);

} // namespace tessaroy::media
