#include "Platform/Media/VideoPictureReader.h"

#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/OpenedVideo.h"
#include "Platform/Media/VideoPacketQueue.h"
#include "Platform/Media/VideoStreamDecoder.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessaroy::platform {

std::expected<DecodedPicture, MediaError> VideoPictureReader::pictureAt(
    const std::string& path, MediaTime offset)
{
    // One picture does not pay for the start-up of frame threads.
    constexpr int oneThread = 1;
    auto video = OpenedVideo::open(path, oneThread);
    if (!video)
        return std::unexpected(video.error());

    const double offsetSeconds = offset.isNumeric() ? std::max(offset.seconds(), 0.0) : 0.0;
    const std::int64_t start = std::max<std::int64_t>(0, video->container->startNanoseconds());
    const std::int64_t target = start + std::int64_t(std::llround(offsetSeconds * 1e9));
    if (target > start) {
        auto shown = pictureFrom(*video->container, *video->decoder, target, true);
        if (shown || shown.error() != MediaError::decodeFailed)
            return shown;
        // The seek landed past the only key frame (a transport stream with one, a still image): read
        // the file from its start instead, with a decoder of the new container's stream, since a
        // decoder reads the stream of the container it was made for.
        video->decoder.reset();
        video = OpenedVideo::open(path, oneThread);
        if (!video)
            return std::unexpected(video.error());
    }
    return pictureFrom(*video->container, *video->decoder, target, false);
}

std::expected<DecodedPicture, MediaError> VideoPictureReader::pictureFrom(
    MediaContainer& container, VideoStreamDecoder& decoder, std::int64_t target, bool seek)
{
    const int videoIndex = container.videoStreamIndex();
    if (seek)
        container.seek(target);

    // The newest picture at or before the target; the first one after it when none came before.
    std::optional<DecodedPicture> shown;
    bool reached = false;
    const auto takePictures = [&]() -> std::expected<void, MediaError> {
        while (!reached) {
            auto received = decoder.receive();
            if (!received)
                return std::unexpected(received.error());
            if (!*received)
                return {};
            if ((*received)->presentationNanoseconds > target) {
                reached = true;
                if (shown)
                    return {};
            }
            shown = std::move(**received);
        }
        return {};
    };

    PacketPointer packet = makePacket();
    while (!reached) {
        // A read that fails part-way ends the data there, as the player's end does.
        auto read = container.readPacket(packet.get());
        if (!read || !*read)
            break;
        if (packet->stream_index != videoIndex) {
            av_packet_unref(packet.get());
            continue;
        }
        const auto sent = decoder.send(packet.get());
        av_packet_unref(packet.get());
        if (!sent)
            return std::unexpected(sent.error());
        if (auto taken = takePictures(); !taken)
            return std::unexpected(taken.error());
    }
    if (!reached) {
        // The pictures the decoder still holds come last.
        (void)decoder.send(nullptr);
        if (auto taken = takePictures(); !taken)
            return std::unexpected(taken.error());
    }
    if (!shown)
        return std::unexpected(MediaError::decodeFailed);
    return std::move(*shown);
}

} // namespace tessaroy::platform
