// One frame as a camera backend delivers it, before decoding: bytes in the format's own layout,
// valid only during the delivery call. Made and used on the device's reader thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaroy::platform {

struct RawCameraFrame {
    uint32_t pixelFormatCode = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Bytes per row of the first plane; compressed formats leave it 0.
    int32_t bytesPerRow = 0;
    std::span<const uint8_t> bytes;
    // When the device captured it, in nanoseconds of the monotonic clock the host clock reads.
    int64_t captureTimeNanoseconds = 0;
    uint64_t sequence = 0;
};

} // namespace tessaroy::platform
