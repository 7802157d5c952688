// The VISCA-over-IP packet: an 8-byte header (payload type, big-endian payload length, big-endian
// sequence number) in front of one VISCA message. Cameras that read the header take a message only
// under its own type: commands 01 00, inquiries 01 10. Building and bounds-checked reading
// of packets, as pure functions; any thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace tessaroy::ptz {

struct ViscaIpPacket {
    static constexpr qsizetype headerSize = 8;
    // VISCA messages are at most 16 bytes; anything much longer is not a camera talking.
    static constexpr qsizetype maxPayloadSize = 64;
    static constexpr std::uint16_t commandType = 0x0100;
    static constexpr std::uint16_t inquiryType = 0x0110;

    std::uint16_t payloadType = commandType;
    std::uint32_t sequenceNumber = 0;
    QByteArray payload;

    // The header for `payload`, `sequenceNumber` and `payloadType`, then the payload unchanged.
    static QByteArray wrap(
        QByteArrayView payload, std::uint32_t sequenceNumber, std::uint16_t payloadType = commandType);
    // The payload length a header announces; none when fewer than 8 bytes are given.
    static std::optional<std::uint16_t> announcedLength(QByteArrayView header);
    // One whole packet (a datagram): none unless it holds a header and exactly the payload its
    // length field announces, of 1 to maxPayloadSize bytes.
    static std::optional<ViscaIpPacket> parse(QByteArrayView bytes);
};

} // namespace tessaroy::ptz
