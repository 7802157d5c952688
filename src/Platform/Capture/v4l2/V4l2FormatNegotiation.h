// Sets a format and frame interval on a V4L2 node and reads back what the driver chose: S_FMT may
// round the size, swap the pixel format or pad the rows, and S_PARM answers with the interval it
// set. Single- and multi-planar nodes alike; a multi-planar format must come in one memory plane.
// Stateless; any thread, one node at a time.
#pragma once

#include "Platform/Capture/CameraActiveFormat.h"
#include "Platform/Capture/CaptureError.h"
#include "Platform/Capture/v4l2/V4l2Control.h"

#include <expected>

namespace tessaroy::platform {

class V4l2FormatNegotiation {
public:
    struct Result {
        // What the node now delivers.
        CameraActiveFormat active;
        uint32_t v4l2PixelFormat = 0;
        int32_t bytesPerRow = 0;
    };

    static uint32_t bufferType(bool multiplanar);
    static std::expected<Result, CaptureError> apply(
        V4l2Control& node, bool multiplanar, const CameraActiveFormat& wanted);
};

} // namespace tessaroy::platform
