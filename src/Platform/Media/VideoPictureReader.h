// Reads the one picture that a video file shows at a given time, at once on the caller's thread: opens
// the file, seeks to the key frame before that time and decodes on to it. For still previews of a file
// the user picked; playback goes through the player. Stateless; any thread.
#pragma once

#include "Platform/Media/DecodedPicture.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Time/MediaTime.h"

#include <cstdint>
#include <expected>
#include <string>

namespace tessaroy::platform {

class MediaContainer;
class VideoStreamDecoder;

class VideoPictureReader {
public:
    // The picture on screen `offset` after the file starts (the last one when the file is shorter, the
    // first one for a time before it). `noVideoTrack` for a file without pictures.
    static std::expected<DecodedPicture, MediaError> pictureAt(const std::string& path, MediaTime offset);

private:
    // Decodes on from the file's position, after a seek to the key frame before `target` when asked.
    static std::expected<DecodedPicture, MediaError> pictureFrom(
        MediaContainer& container, VideoStreamDecoder& decoder, std::int64_t target, bool seek);
};

} // namespace tessaroy::platform
