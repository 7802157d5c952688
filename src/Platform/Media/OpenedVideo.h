// A media file opened for its picture track: its container and a decoder of its video stream,
// the decoder reading packets of that container only. Any thread; one thread at a time.
#pragma once

#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/VideoStreamDecoder.h"

#include <expected>
#include <memory>
#include <string>

namespace tessaroy::platform {

struct OpenedVideo {
    std::unique_ptr<MediaContainer> container;
    std::unique_ptr<VideoStreamDecoder> decoder;

    // `noVideoTrack` for a file without pictures; `threadCount` as VideoStreamDecoder::make takes it.
    static std::expected<OpenedVideo, MediaError> open(const std::string& path, int threadCount = 0);
};

} // namespace tessaroy::platform
