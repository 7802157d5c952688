// One compressed packet as the encoders hand it out, owned; its times are in the encoder's time base.
#pragma once

#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
}

namespace tessaroy::platform {

struct AVPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using EncodedPacket = std::unique_ptr<AVPacket, AVPacketFree>;
using EncodedPackets = std::vector<EncodedPacket>;

} // namespace tessaroy::platform
