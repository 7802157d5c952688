// Reading the VISCA messages a camera sends back: what kind each is, and the positions an inquiry
// answer carries. Every read is bounds-checked; only the low four bits of a nibble byte count.
// A message is one reply only when it comes from the expected camera address and its single
// terminator is its last byte. Pure; any thread.
#pragma once

#include "PTZ/PTZError.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace tessaroy::ptz {

class ViscaReply {
public:
    enum class Kind {
        acknowledgement, // z0 4y FF: a command was taken into socket y
        completion, // z0 5y FF: the command in socket y has finished
        inquiryAnswer, // z0 50 ... FF, longer than a completion
        error, // z0 6y ee FF
        unrecognised, // anything else, which is never taken as an answer
    };

    struct PanTiltValues {
        std::uint16_t pan = 0;
        std::uint16_t tilt = 0;
    };

    static constexpr qsizetype panTiltAnswerSize = 11;
    static constexpr qsizetype zoomAnswerSize = 7;

    ViscaReply() = delete;

    // Replies of camera `cameraAddress` start with 0x80 plus the address times 16.
    static Kind kind(QByteArrayView message, std::uint8_t cameraAddress);
    // The camera's reason in an error message.
    static QString errorText(QByteArrayView message);
    // Pan nibbles at bytes 2 to 5 and tilt nibbles at 6 to 9 of an answer of exactly 11 bytes.
    static PTZResult<PanTiltValues> panTiltValues(QByteArrayView answer);
    // Zoom nibbles at bytes 2 to 5 of an answer of exactly 7 bytes.
    static PTZResult<std::uint16_t> zoomValue(QByteArrayView answer);
};

} // namespace tessaroy::ptz
