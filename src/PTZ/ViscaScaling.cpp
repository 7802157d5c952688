/*
 * Multiplies a clamped fraction by its device range and truncates, while the decoders divide by
 * the same range; coding pan 0.0001 therefore gives 0 and decodes to 0.
 */
#include "PTZ/ViscaScaling.h"

#include <algorithm>
#include <cmath>

namespace tessaroy::ptz {

namespace {

// Truncated toward zero after clamping, so the conversion to an integer is always defined.
int truncatedWithin(float value, float low, float high)
{
    return int(std::trunc(std::clamp(value, low, high)));
}

} // namespace

std::uint16_t ViscaScaling::panValue(float pan)
{
    return std::uint16_t(
        std::int16_t(truncatedWithin(std::clamp(pan, -1.0f, 1.0f) * panUnits, -panUnits, panUnits)));
}

std::uint16_t ViscaScaling::tiltValue(float tilt)
{
    // The two directions have different ranges, so the sign picks the factor: 0.5 gives 600, and
    // -0.5 gives -175, sent as 0xFF51.
    const float clamped = std::clamp(tilt, -1.0f, 1.0f);
    const float units = clamped > 0 ? clamped * tiltUpUnits : clamped * tiltDownUnits;
    return std::uint16_t(std::int16_t(truncatedWithin(units, -tiltDownUnits, tiltUpUnits)));
}

std::uint16_t ViscaScaling::zoomValue(float zoom)
{
    return std::uint16_t(truncatedWithin(std::clamp(zoom, 0.0f, 1.0f) * zoomUnits, 0, zoomUnits));
}

// The byte carries no direction: a zero or negative speed gives the minimum 1, and 0.5 gives 12.
std::uint8_t ViscaScaling::speedByte(float speed)
{
    return std::uint8_t(std::max(1, truncatedWithin(speed * maxSpeedByte, 0, maxSpeedByte)));
}

std::uint8_t ViscaScaling::zoomDriveSpeed(float zoomSpeed)
{
    return std::uint8_t(truncatedWithin(std::abs(zoomSpeed) * maxZoomDriveSpeed, 0, maxZoomDriveSpeed));
}

float ViscaScaling::panFromValue(std::uint16_t value)
{
    return std::clamp(float(std::int16_t(value)) / panUnits, -1.0f, 1.0f);
}

float ViscaScaling::tiltFromValue(std::uint16_t value)
{
    const auto signedValue = float(std::int16_t(value));
    return std::clamp(signedValue > 0 ? signedValue / tiltUpUnits : signedValue / tiltDownUnits, -1.0f, 1.0f);
}

// The value is unsigned, so only the upper end needs limiting: 8192 gives 0.5, and 20000 gives 1.
float ViscaScaling::zoomFromValue(std::uint16_t value)
{
    return std::min(float(value) / zoomUnits, 1.0f);
}

} // namespace tessaroy::ptz
