/*
 * Puts the header in front of a message and takes it off again, with every field written and read
 * byte by byte, so the host's byte order plays no part.
 */
#include "PTZ/ViscaIpPacket.h"

namespace tessaroy::ptz {

namespace {

// At most 4 bytes fit the result, and the caller must have checked that they exist. The bytes 01
// 10 give 0x0110.
std::uint32_t bigEndian(QByteArrayView bytes, qsizetype offset, qsizetype count)
{
    std::uint32_t value = 0;
    for (qsizetype index = 0; index < count; ++index)
        value = (value << 8) | std::uint8_t(bytes[offset + index]);
    return value;
}

} // namespace

QByteArray ViscaIpPacket::wrap(
    QByteArrayView payload, std::uint32_t sequenceNumber, std::uint16_t payloadType)
{
    const auto length = std::uint16_t(payload.size());
    QByteArray packet;
    packet.reserve(headerSize + payload.size());
    packet.append(char(payloadType >> 8)).append(char(payloadType & 0xFF));
    packet.append(char(length >> 8)).append(char(length & 0xFF));
    for (int shift = 24; shift >= 0; shift -= 8)
        packet.append(char((sequenceNumber >> shift) & 0xFF));
    packet.append(payload.data(), payload.size());
    return packet;
}

std::optional<std::uint16_t> ViscaIpPacket::announcedLength(QByteArrayView header)
{
    if (header.size() < headerSize)
        return std::nullopt;
    return std::uint16_t(bigEndian(header, 2, 2));
}

std::optional<ViscaIpPacket> ViscaIpPacket::parse(QByteArrayView bytes)
{
    const auto length = announcedLength(bytes);
    // The missing length is tested first, as the later tests read it. A header announcing 9 needs
    // exactly 17 bytes.
    if (!length || *length == 0 || *length > maxPayloadSize || bytes.size() != headerSize + *length)
        return std::nullopt;
    // toByteArray() copies, so the packet does not depend on the caller's buffer.
    return ViscaIpPacket {std::uint16_t(bigEndian(bytes, 0, 2)), bigEndian(bytes, 4, 4),
        bytes.sliced(headerSize).toByteArray()};
}

} // namespace tessaroy::ptz
