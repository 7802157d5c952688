// Converts raw camera frames (MJPEG, YUYV, UYVY, NV12, NV21, I420, RGB24, BGRA) to BGRA8 rows. Holds one
// JPEG decompressor, so each device reader thread owns its own decoder.
#pragma once

#include "Platform/Capture/CaptureError.h"
#include "Platform/Capture/RawCameraFrame.h"

#include <expected>

namespace tessaroy::platform {

class CameraFrameDecoder {
public:
    CameraFrameDecoder();
    ~CameraFrameDecoder();
    CameraFrameDecoder(const CameraFrameDecoder&) = delete;
    CameraFrameDecoder& operator=(const CameraFrameDecoder&) = delete;

    // Writes frame.width x frame.height BGRA pixels to `destination`. A frame whose bytes are too
    // few for its size, or a JPEG of another size, is refused as corrupt: camera data is untrusted.
    std::expected<void, CaptureError> decode(
        const RawCameraFrame& frame, uint8_t* destination, int32_t destinationBytesPerRow);

private:
    void* m_jpeg = nullptr;
};

} // namespace tessaroy::platform
