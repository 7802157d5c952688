// Sends one frame (or, with none, the end of the stream) to an opened encoder and collects every packet
// it has ready. Shared by the encoders of this folder.
#pragma once

#include "Platform/Media/EncodedPacket.h"
#include "Platform/Media/EncoderError.h"

#include <expected>

extern "C" {
struct AVCodecContext;
struct AVFrame;
}

namespace tessaroy::platform {

std::expected<void, EncoderError> sendAndReceivePackets(
    AVCodecContext& context, const AVFrame* frame, EncodedPackets& out);

} // namespace tessaroy::platform
