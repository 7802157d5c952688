// Conversion between normalised pan, tilt, zoom and speeds and VISCA's device units. Inputs must
// be finite; everything sent is clamped into the camera's ranges first, so no product overflows
// its integer. Decoded values are clamped into the same ranges, whatever a camera reports.
// Pure; any thread.
#pragma once

#include <cstdint>

namespace tessaroy::ptz {

class ViscaScaling {
public:
    ViscaScaling() = delete;

    static constexpr float panUnits = 2448; // pan 1 and -1
    static constexpr float tiltUpUnits = 1200; // tilt 1
    static constexpr float tiltDownUnits = 350; // tilt -1
    static constexpr float zoomUnits = 16384; // zoom 1 (tele)
    static constexpr int maxSpeedByte = 24;
    static constexpr int maxZoomDriveSpeed = 7;

    // Two's-complement patterns of the signed device values.
    static std::uint16_t panValue(float pan);
    static std::uint16_t tiltValue(float tilt);
    static std::uint16_t zoomValue(float zoom);
    // Pan or tilt speed byte, 1 to 24.
    static std::uint8_t speedByte(float speed);
    // Zoom drive speed, 0 to 7, from the speed's magnitude.
    static std::uint8_t zoomDriveSpeed(float zoomSpeed);

    static float panFromValue(std::uint16_t value);
    static float tiltFromValue(std::uint16_t value);
    static float zoomFromValue(std::uint16_t value);
};

} // namespace tessaroy::ptz
