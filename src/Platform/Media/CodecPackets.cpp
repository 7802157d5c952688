/*
 * Feeds an encoder and empties it in the same call, so that output left waiting does not make it
 * refuse the next frame. Packets gathered before a failure stay in the caller's list.
 */
#include "Platform/Media/CodecPackets.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace tessaroy::platform {

std::expected<void, EncoderError> sendAndReceivePackets(
    AVCodecContext& context, const AVFrame* frame, EncodedPackets& out)
{
    const int sent = avcodec_send_frame(&context, frame);
    // Ending a stream that has already ended is accepted; a real frame after the end is a failure.
    if (sent < 0 && !(sent == AVERROR_EOF && !frame))
        return std::unexpected(EncoderError::encodeFailed);
    for (;;) {
        EncodedPacket packet(av_packet_alloc());
        if (!packet)
            return std::unexpected(EncoderError::encodeFailed);
        const int received = avcodec_receive_packet(&context, packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return {};
        if (received < 0)
            return std::unexpected(EncoderError::encodeFailed);
        out.push_back(std::move(packet));
    }
}

} // namespace tessaroy::platform
