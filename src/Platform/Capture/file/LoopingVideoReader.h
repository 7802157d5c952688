// Reads the pictures of a video file one after another, from its start again after its last, so a
// short clip stands for an endless camera. Owned and used by one thread.
#pragma once

#include "Platform/Media/DecodedPicture.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/VideoPacketQueue.h"

#include <expected>
#include <memory>
#include <string>

namespace tessaroy::platform {

class MediaContainer;
class VideoStreamDecoder;

class LoopingVideoReader {
public:
    static std::expected<std::unique_ptr<LoopingVideoReader>, MediaError> open(const std::string& path);
    ~LoopingVideoReader();
    LoopingVideoReader(const LoopingVideoReader&) = delete;
    LoopingVideoReader& operator=(const LoopingVideoReader&) = delete;

    int width() const;
    int height() const;
    // Pictures per second of the file; 30 when the file does not say.
    double framesPerSecond() const;

    // The next picture; after the last, the first again. An error when the file yields no picture
    // even from its start.
    std::expected<DecodedPicture, MediaError> next();

private:
    LoopingVideoReader(
        std::unique_ptr<MediaContainer> container, std::unique_ptr<VideoStreamDecoder> decoder);
    // The next picture before the end of the file; none at its end.
    std::expected<std::optional<DecodedPicture>, MediaError> nextBeforeEnd();
    void rewind();

    std::unique_ptr<MediaContainer> m_container;
    std::unique_ptr<VideoStreamDecoder> m_decoder;
    PacketPointer m_packet;
    bool m_draining = false;
};

} // namespace tessaroy::platform
