/*
 * Builds the byte strings of each operation from plain numbers. An operation that takes numbers
 * checks them first, scales the floats through ViscaScaling, and passes the codes to the builder
 * of one message. The builders all go through message(), which puts the device byte in front and
 * the terminator behind, so address and framing are decided in one place. Where an operation needs
 * two messages they come back as a list, in the order to send them.
 */
#include "PTZ/ViscaCommandSet.h"

#include "PTZ/ViscaScaling.h"
#include "PTZ/ViscaTerminator.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::ptz {

namespace {

constexpr float zoomDriveThreshold = 0.01f;
constexpr std::uint8_t zoomTele = 0x20;
constexpr std::uint8_t zoomWide = 0x30;
constexpr std::uint8_t zoomStop = 0x00;

// Four bytes, highest nibble first: 0x1234 becomes 01 02 03 04. The upper half of each byte stays
// zero, so a position can never contain the terminator.
void appendNibbles(QByteArray& bytes, std::uint16_t value)
{
    for (int shift = 12; shift >= 0; shift -= 4)
        bytes.append(char((value >> shift) & 0x0F));
}

// Has to come before any clamping or scaling: std::clamp returns NaN unchanged, and converting a
// NaN to an integer is undefined.
bool allFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

// The sign alone picks the direction; zero, also negative zero, is stop.
ViscaCommandSet::PanDirection panDirection(float value)
{
    if (value > 0)
        return ViscaCommandSet::PanDirection::right;
    if (value < 0)
        return ViscaCommandSet::PanDirection::left;
    return ViscaCommandSet::PanDirection::stop;
}

ViscaCommandSet::TiltDirection tiltDirection(float value)
{
    if (value > 0)
        return ViscaCommandSet::TiltDirection::up;
    if (value < 0)
        return ViscaCommandSet::TiltDirection::down;
    return ViscaCommandSet::TiltDirection::stop;
}

// An axis at rest gets speed 0 without going through the scaling. The sign is dropped because the
// direction travels in a byte of its own.
std::uint8_t driveSpeed(float speed)
{
    return speed == 0 ? 0 : ViscaScaling::speedByte(std::abs(speed));
}

} // namespace

director::PTZPosition ViscaCommandSet::clamped(const director::PTZPosition& position)
{
    return {std::clamp(position.pan, -1.0f, 1.0f), std::clamp(position.tilt, -1.0f, 1.0f),
        std::clamp(position.zoom, 0.0f, 1.0f)};
}

PTZResult<QList<QByteArray>> ViscaCommandSet::moveTo(const director::PTZPosition& position, float speed) const
{
    if (!allFinite({position.pan, position.tilt, position.zoom, speed}))
        return std::unexpected(PTZError::invalidPosition());
    // Finite values out of range are pulled to the nearest limit, not refused: a pan of 1.4 is
    // sent as 1.0.
    const auto target = clamped(position);
    const std::uint8_t speedByte = ViscaScaling::speedByte(speed);
    return QList<QByteArray> {absolutePosition(speedByte, speedByte, ViscaScaling::panValue(target.pan),
                                  ViscaScaling::tiltValue(target.tilt)),
        zoomDirect(ViscaScaling::zoomValue(target.zoom))};
}

// Only the signs of pan and tilt count: a pan of 0.2 and one of 0.9 give the same bytes. With both
// at zero the message is a stop.
PTZResult<QByteArray> ViscaCommandSet::moveRelative(float pan, float tilt, float speed) const
{
    if (!allFinite({pan, tilt, speed}))
        return std::unexpected(PTZError::invalidPosition());
    const std::uint8_t speedByte = ViscaScaling::speedByte(speed);
    return panTiltDrive(speedByte, speedByte, panDirection(pan), tiltDirection(tilt));
}

PTZResult<QList<QByteArray>> ViscaCommandSet::startContinuousMove(
    float panSpeed, float tiltSpeed, float zoomSpeed) const
{
    if (!allFinite({panSpeed, tiltSpeed, zoomSpeed}))
        return std::unexpected(PTZError::invalidPosition());
    // Each axis has its own speed and direction, so 0.5 and -0.2 drive right and up-down axis
    // downwards at two different speeds.
    QList<QByteArray> messages {panTiltDrive(
        driveSpeed(panSpeed), driveSpeed(tiltSpeed), panDirection(panSpeed), tiltDirection(tiltSpeed))};
    // At exactly 0.01 or below, the list holds the pan-tilt message alone.
    if (std::abs(zoomSpeed) > zoomDriveThreshold) {
        const std::uint8_t direction = zoomSpeed > 0 ? zoomTele : zoomWide;
        // Direction in the upper nibble, speed in the lower: tele at speed 5 is 0x25. The sum is
        // only right while the speed fits the lower nibble.
        messages.append(zoomDrive(std::uint8_t(direction + ViscaScaling::zoomDriveSpeed(zoomSpeed))));
    }
    return messages;
}

QList<QByteArray> ViscaCommandSet::stopMovement() const
{
    return {panTiltDrive(0, 0, PanDirection::stop, TiltDirection::stop), zoomDrive(zoomStop)};
}

PTZResult<QByteArray> ViscaCommandSet::presetRecall(int preset) const
{
    // The parameter hides the member function of the same name, hence this->.
    return this->preset(0x02, preset);
}

PTZResult<QByteArray> ViscaCommandSet::presetSet(int preset) const
{
    return this->preset(0x01, preset);
}

QByteArray ViscaCommandSet::panTiltPositionInquiry() const
{
    return message({0x09, 0x06, 0x12});
}

QByteArray ViscaCommandSet::zoomPositionInquiry() const
{
    return message({0x09, 0x04, 0x47});
}

QByteArray ViscaCommandSet::absolutePosition(
    std::uint8_t panSpeed, std::uint8_t tiltSpeed, std::uint16_t pan, std::uint16_t tilt) const
{
    QByteArray bytes = message({0x01, 0x06, 0x02, panSpeed, tiltSpeed});
    // message() has already closed the bytes; its terminator comes off so that the position can
    // follow, and goes back on at the end. The whole is 15 bytes: 6 in front, 8 nibbles, 1
    // terminator.
    bytes.chop(1);
    appendNibbles(bytes, pan);
    appendNibbles(bytes, tilt);
    return bytes.append(char(viscaTerminator));
}

QByteArray ViscaCommandSet::zoomDirect(std::uint16_t zoom) const
{
    QByteArray bytes = message({0x01, 0x04, 0x47});
    bytes.chop(1);
    appendNibbles(bytes, zoom);
    return bytes.append(char(viscaTerminator));
}

QByteArray ViscaCommandSet::panTiltDrive(
    std::uint8_t panSpeed, std::uint8_t tiltSpeed, PanDirection pan, TiltDirection tilt) const
{
    return message({0x01, 0x06, 0x01, panSpeed, tiltSpeed, std::uint8_t(pan), std::uint8_t(tilt)});
}

QByteArray ViscaCommandSet::zoomDrive(std::uint8_t code) const
{
    return message({0x01, 0x04, 0x07, code});
}

QByteArray ViscaCommandSet::message(std::initializer_list<std::uint8_t> body) const
{
    QByteArray bytes;
    // Two more than the body, for the device byte and the terminator.
    bytes.reserve(qsizetype(body.size()) + 2);
    bytes.append(char(device_));
    for (std::uint8_t byte : body)
        bytes.append(char(byte));
    return bytes.append(char(viscaTerminator));
}

PTZResult<QByteArray> ViscaCommandSet::preset(std::uint8_t action, int preset) const
{
    // Checked before the narrowing below, which would turn 256 into preset 0.
    if (preset < 0 || preset > 255)
        return std::unexpected(PTZError::invalidPosition());
    return message({0x01, 0x04, 0x3F, action, std::uint8_t(preset)});
}

} // namespace tessaroy::ptz
