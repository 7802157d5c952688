// The VISCA messages of every driver operation for one camera address (first byte 0x80 plus the
// address), as pure functions of the operation's arguments. Arguments that are not finite, and
// preset numbers outside 0 to 255, are refused with invalidPosition. Positive tilt means up in
// every message: the absolute position sends it into the upward range and the drives send tilt
// direction 01, which VISCA defines as up. Any thread.
#pragma once

#include "Director/Model/PTZPosition.h"
#include "PTZ/PTZError.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace tessaroy::ptz {

class ViscaCommandSet {
public:
    enum class PanDirection : std::uint8_t { left = 0x01, right = 0x02, stop = 0x03 };
    enum class TiltDirection : std::uint8_t { up = 0x01, down = 0x02, stop = 0x03 };

    explicit ViscaCommandSet(std::uint8_t cameraAddress = 1)
        : device_(std::uint8_t(0x80 + cameraAddress))
    {
    }

    // Pan and tilt into [-1, 1], zoom into [0, 1].
    static director::PTZPosition clamped(const director::PTZPosition& position);

    // The pan-tilt absolute position at `speed` for both axes, then the zoom direct.
    PTZResult<QList<QByteArray>> moveTo(const director::PTZPosition& position, float speed) const;
    // A pan-tilt drive in the directions of the signs of pan and tilt at `speed`.
    PTZResult<QByteArray> moveRelative(float pan, float tilt, float speed) const;
    // A pan-tilt drive, then a zoom drive when the zoom speed's magnitude exceeds 0.01.
    PTZResult<QList<QByteArray>> startContinuousMove(float panSpeed, float tiltSpeed, float zoomSpeed) const;
    // Pan-tilt drive stop, then zoom stop.
    QList<QByteArray> stopMovement() const;
    PTZResult<QByteArray> presetRecall(int preset) const;
    PTZResult<QByteArray> presetSet(int preset) const;
    QByteArray panTiltPositionInquiry() const;
    QByteArray zoomPositionInquiry() const;

    QByteArray absolutePosition(
        std::uint8_t panSpeed, std::uint8_t tiltSpeed, std::uint16_t pan, std::uint16_t tilt) const;
    QByteArray zoomDirect(std::uint16_t zoom) const;
    QByteArray panTiltDrive(
        std::uint8_t panSpeed, std::uint8_t tiltSpeed, PanDirection pan, TiltDirection tilt) const;
    QByteArray zoomDrive(std::uint8_t code) const;

private:
    QByteArray message(std::initializer_list<std::uint8_t> body) const;
    PTZResult<QByteArray> preset(std::uint8_t action, int preset) const;

    std::uint8_t device_;
};

} // namespace tessaroy::ptz
