/*
 * Collects stream bytes in one buffer and cuts whole packets off its front, leaving a partial one
 * for the next append.
 */
#include "PTZ/ViscaStreamFramer.h"

namespace tessaroy::ptz {

std::expected<QList<ViscaIpPacket>, ViscaStreamFramer::Fault> ViscaStreamFramer::append(QByteArrayView bytes)
{
    buffer_.append(bytes.data(), bytes.size());
    QList<ViscaIpPacket> packets;
    while (const auto length = ViscaIpPacket::announcedLength(buffer_)) {
        // The refused header stays at the front of the buffer, so later appends fail too until
        // clear().
        if (*length == 0 || *length > ViscaIpPacket::maxPayloadSize)
            return std::unexpected(Fault::invalidLength);
        const qsizetype packetSize = ViscaIpPacket::headerSize + *length;
        if (buffer_.size() < packetSize)
            break;
        packets.append(*ViscaIpPacket::parse(QByteArrayView(buffer_).first(packetSize)));
        buffer_.remove(0, packetSize);
    }
    return packets;
}

} // namespace tessaroy::ptz
