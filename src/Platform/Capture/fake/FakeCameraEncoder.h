// Draws the synthetic camera's picture and encodes it in a camera format into memory kept from
// frame to frame: a new picture and output per frame cost a free-running camera more in page faults
// than its encoding. JPEG frames come from the pictures it encoded before (FakeCameraJpegFrames).
// One per thread.
#pragma once

#include "Platform/Capture/fake/FakeCameraJpegFrames.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaroy::platform {

class FakeCameraEncoder {
public:
    // Replaces `out` with the frame in the format (see CameraPixelFormat), reusing its memory; empties
    // it for a format it cannot produce.
    void encode(std::vector<uint8_t>& out, uint32_t pixelFormatCode, int32_t width, int32_t height,
        uint64_t frameNumber, std::optional<FakeCameraPattern::SolidColour> solid = std::nullopt);

private:
    std::vector<uint8_t> m_picture;
    FakeCameraJpegFrames m_jpeg;
};

} // namespace tessaroy::platform
