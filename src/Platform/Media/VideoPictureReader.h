// Reads the one picture that a video file shows at a given time, at once on the caller's thread: opens
// the file, seeks to the key frame before that time and decodes on to it. For still previews of a file
// the user picked; playback goes through the player. Stateless; any thread.
#pragma once

#include "Platform/Media/DecodedPicture.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Time/MediaTime.h"

#include <expected>
#include <string>

namespace tessaroy::platform {

class VideoPictureReader {
public:
    // The picture on screen `offset` after the file starts (the last one when the file is shorter, the
    // first one for a time before it). `noVideoTrack` for a file without pictures.
    static std::expected<DecodedPicture, MediaError> pictureAt(const std::string& path, MediaTime offset);
};

} // namespace tessaroy::platform
