// The four-character pixel-format codes that camera descriptors carry, and the one place where
// V4L2's fourcc values are translated to them. Codes are big-endian: 'BGRA' is 0x42475241.
// Plain functions on values; any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessaroy::platform {

class CameraPixelFormat {
public:
    static constexpr uint32_t bgra = fourCharCode("BGRA");
    static constexpr uint32_t nv12VideoRange = fourCharCode("420v");
    // Chroma order swapped (Cr before Cb), as many phone-derived sensors deliver it.
    static constexpr uint32_t nv21 = fourCharCode("NV21");
    // Three planes: Y, then Cb and Cr at half width and half height.
    static constexpr uint32_t i420 = fourCharCode("y420");
    static constexpr uint32_t yuyv = fourCharCode("yuvs");
    static constexpr uint32_t uyvy = fourCharCode("2vuy");
    static constexpr uint32_t motionJpeg = fourCharCode("dmb1");
    static constexpr uint32_t jpeg = fourCharCode("jpeg");
    static constexpr uint32_t rgb24 = 24;

    // The code for a V4L2 fourcc, or none for a format we cannot decode.
    static std::optional<uint32_t> fromV4l2(uint32_t v4l2FourCC);
    // The V4L2 fourcc that delivers a code; none for codes no camera format maps to.
    static std::optional<uint32_t> toV4l2(uint32_t pixelFormatCode);
    // The four letters of a code, for logs ("420v"); codes below 0x20202020 print as numbers.
    static std::string name(uint32_t pixelFormatCode);
    // The name a Linux user knows the format by, as V4L2 tools show it ("YUYV", "MJPEG", "NV12");
    // name() for a code no camera format maps to.
    static std::string displayName(uint32_t pixelFormatCode);
};

} // namespace tessaroy::platform
