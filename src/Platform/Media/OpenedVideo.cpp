#include "Platform/Media/OpenedVideo.h"

namespace tessaroy::platform {

std::expected<OpenedVideo, MediaError> OpenedVideo::open(const std::string& path, int threadCount)
{
    auto container = MediaContainer::open(path);
    if (!container)
        return std::unexpected(container.error());
    const int videoIndex = (*container)->videoStreamIndex();
    if (videoIndex < 0)
        return std::unexpected(MediaError::noVideoTrack);
    auto decoder = VideoStreamDecoder::make((*container)->stream(videoIndex), threadCount);
    if (!decoder)
        return std::unexpected(decoder.error());
    return OpenedVideo {std::move(*container), std::move(*decoder)};
}

} // namespace tessaroy::platform
