/*
 * Sorts a reply without its IP header into a kind and reads the values out of it. kind() checks
 * the framing and sender; the other functions look only at the size before reading, so they rely
 * on kind() having been asked first.
 */
#include "PTZ/ViscaReply.h"

#include "PTZ/ViscaTerminator.h"

namespace tessaroy::ptz {

namespace {

// Address, status and terminator, with nothing between.
constexpr qsizetype shortReplySize = 3;

// The reverse of the nibble form used for sending: 01 02 03 04 gives 0x1234. Needs four bytes from
// offset on.
std::uint16_t nibbles(QByteArrayView bytes, qsizetype offset)
{
    std::uint16_t value = 0;
    for (qsizetype index = offset; index < offset + 4; ++index)
        value = std::uint16_t((value << 4) | (std::uint8_t(bytes[index]) & 0x0F));
    return value;
}

} // namespace

ViscaReply::Kind ViscaReply::kind(QByteArrayView message, std::uint8_t cameraAddress)
{
    // The size comes first, so the reads after it stay in bounds. Camera 1 replies with 0x90. A
    // terminator before the last byte means more than one message, which is not taken apart here.
    if (message.size() < shortReplySize || std::uint8_t(message.back()) != viscaTerminator
        || std::uint8_t(message[0]) != std::uint8_t(0x80 + (cameraAddress << 4))
        || message.first(message.size() - 1).contains(char(viscaTerminator)))
        return Kind::unrecognised;
    // The low nibble can hold a socket number, so 0x41 and 0x42 are both acknowledgements.
    switch (std::uint8_t(message[1]) & 0xF0) {
    case 0x40:
        return message.size() == shortReplySize ? Kind::acknowledgement : Kind::unrecognised;
    case 0x50:
        // Both share one status; only the data in between marks an answer.
        return message.size() == shortReplySize ? Kind::completion : Kind::inquiryAnswer;
    case 0x60:
        return Kind::error;
    default:
        return Kind::unrecognised;
    }
}

QString ViscaReply::errorText(QByteArrayView message)
{
    // In a 3-byte message index 2 is the terminator, not a code, so the text shows -1.
    const int code = message.size() > shortReplySize ? std::uint8_t(message[2]) : -1;
    switch (code) {
    case 0x01:
        return QStringLiteral("Message length error");
    case 0x02:
        return QStringLiteral("Syntax error");
    case 0x03:
        return QStringLiteral("Command buffer full");
    case 0x04:
        return QStringLiteral("Command cancelled");
    case 0x05:
        return QStringLiteral("No socket");
    case 0x41:
        return QStringLiteral("Command not executable");
    default:
        return QStringLiteral("Camera error %1").arg(code);
    }
}

PTZResult<ViscaReply::PanTiltValues> ViscaReply::panTiltValues(QByteArrayView answer)
{
    if (answer.size() != panTiltAnswerSize)
        return std::unexpected(PTZError::communicationError(QStringLiteral("Invalid position response")));
    // Pan lies in bytes 2 to 5 and tilt in 6 to 9, behind address and status.
    return PanTiltValues {nibbles(answer, 2), nibbles(answer, 6)};
}

PTZResult<std::uint16_t> ViscaReply::zoomValue(QByteArrayView answer)
{
    if (answer.size() != zoomAnswerSize)
        return std::unexpected(PTZError::communicationError(QStringLiteral("Invalid zoom response")));
    return nibbles(answer, 2);
}

} // namespace tessaroy::ptz
