// The capture quality the camera path asks for, and the capture size each one stands for in the
// device layer: medium is 640x480 (standard definition), high is 1280x720 (the HD size cameras
// offer most widely). A plain value; any thread.
#pragma once

#include <cstdint>
#include <utility>

namespace tessaroy::streaming {

enum class CapturePreset { medium, high };

constexpr std::pair<std::int32_t, std::int32_t> captureSize(CapturePreset preset)
{
    return preset == CapturePreset::high ? std::pair {1280, 720} : std::pair {640, 480};
}

} // namespace tessaroy::streaming
