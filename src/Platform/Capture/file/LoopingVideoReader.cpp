/*
 * Decodes a video file in an endless loop, feeding packets from the container to the decoder until
 * a picture comes out. An empty result from a pass means the file has ended; the reader then seeks
 * back, flushes the decoder and tries once more. m_draining ties these steps together: once set,
 * no packet is read until the rewind clears it.
 */
#include "Platform/Capture/file/LoopingVideoReader.h"

#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/OpenedVideo.h"
#include "Platform/Media/VideoStreamDecoder.h"

extern "C" {
#include <libavcodec/packet.h>
}

namespace tessaroy::platform {

std::expected<std::unique_ptr<LoopingVideoReader>, MediaError> LoopingVideoReader::open(
    const std::string& path)
{
    auto video = OpenedVideo::open(path);
    if (!video)
        return std::unexpected(video.error());
    return std::unique_ptr<LoopingVideoReader>(
        new LoopingVideoReader(std::move(video->container), std::move(video->decoder)));
}

LoopingVideoReader::LoopingVideoReader(
    std::unique_ptr<MediaContainer> container, std::unique_ptr<VideoStreamDecoder> decoder)
    : m_container(std::move(container))
    , m_decoder(std::move(decoder))
    , m_packet(makePacket())
{
}

// Defined here because the header only declares the container and decoder, and unique_ptr needs
// the full types to delete them.
LoopingVideoReader::~LoopingVideoReader() = default;

int LoopingVideoReader::width() const
{
    return m_decoder->width();
}

int LoopingVideoReader::height() const
{
    return m_decoder->height();
}

double LoopingVideoReader::framesPerSecond() const
{
    const double rate = m_container->nominalFrameRate();
    return rate > 0 ? rate : 30.0;
}

std::expected<DecodedPicture, MediaError> LoopingVideoReader::next()
{
    // Twice at most: the rest of this pass, then the file from its start.
    for (int pass = 0; pass < 2; ++pass) {
        auto picture = nextBeforeEnd();
        if (!picture)
            return std::unexpected(picture.error());
        if (*picture)
            return std::move(**picture);
        rewind();
    }
    // Even a pass from the start gave no picture; the limit of two keeps such a file from looping
    // forever.
    return std::unexpected(MediaError::decodeFailed);
}

std::expected<std::optional<DecodedPicture>, MediaError> LoopingVideoReader::nextBeforeEnd()
{
    const int videoIndex = m_container->videoStreamIndex();
    for (;;) {
        auto received = m_decoder->receive();
        if (!received)
            return std::unexpected(received.error());
        // No picture normally means that the decoder wants another packet; while draining it means
        // that its last picture is out.
        if (*received || m_draining)
            return std::move(*received);
        // A read that fails part-way ends the pass there.
        const auto read = m_container->readPacket(m_packet.get());
        if (!read || !*read) {
            // Decoders hold pictures back for reordering; the null packet makes this one release
            // them, or the clip's last pictures would be lost.
            m_draining = true;
            (void)m_decoder->send(nullptr);
            continue;
        }
        if (m_packet->stream_index == videoIndex) {
            const auto sent = m_decoder->send(m_packet.get());
            if (!sent) {
                av_packet_unref(m_packet.get());
                return std::unexpected(sent.error());
            }
        }
        // The one packet is reused for every read, so its data is released here for skipped
        // streams too.
        av_packet_unref(m_packet.get());
    }
}

void LoopingVideoReader::rewind()
{
    m_container->seek(std::max<std::int64_t>(0, m_container->startNanoseconds()));
    // A drained decoder accepts no new packets until it is flushed.
    m_decoder->flush();
    m_draining = false;
}

} // namespace tessaroy::platform
