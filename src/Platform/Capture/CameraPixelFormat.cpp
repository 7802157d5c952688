/*
 * Translates pixel formats by linear search through one constant table, read in both directions.
 * The V4L2 values in it are unique but the codes are not, so the order of the rows decides what a
 * code maps back to.
 */
#include "Platform/Capture/CameraPixelFormat.h"

#include <array>
#include <linux/videodev2.h>

namespace tessaroy::platform {

namespace {

struct Mapping {
    uint32_t v4l2;
    uint32_t code;
    // As V4L2 tools name the format.
    const char* displayName;
};

// Where two V4L2 formats deliver the same picture, the first one is what toV4l2 asks for.
constexpr std::array mappings {
    Mapping {V4L2_PIX_FMT_NV12, CameraPixelFormat::nv12VideoRange, "NV12"},
    Mapping {V4L2_PIX_FMT_NV21, CameraPixelFormat::nv21, "NV21"},
    Mapping {V4L2_PIX_FMT_YUV420, CameraPixelFormat::i420, "YUV420"},
    Mapping {V4L2_PIX_FMT_YUYV, CameraPixelFormat::yuyv, "YUYV"},
    Mapping {V4L2_PIX_FMT_UYVY, CameraPixelFormat::uyvy, "UYVY"},
    Mapping {V4L2_PIX_FMT_MJPEG, CameraPixelFormat::motionJpeg, "MJPEG"},
    Mapping {V4L2_PIX_FMT_JPEG, CameraPixelFormat::jpeg, "JPEG"},
    Mapping {V4L2_PIX_FMT_BGR32, CameraPixelFormat::bgra, "BGR32"},
    Mapping {V4L2_PIX_FMT_ABGR32, CameraPixelFormat::bgra, "ABGR32"},
    Mapping {V4L2_PIX_FMT_RGB24, CameraPixelFormat::rgb24, "RGB24"},
};

} // namespace

std::optional<uint32_t> CameraPixelFormat::fromV4l2(uint32_t v4l2FourCC)
{
    for (const auto& m : mappings) {
        if (m.v4l2 == v4l2FourCC)
            return m.code;
    }
    return std::nullopt;
}

std::optional<uint32_t> CameraPixelFormat::toV4l2(uint32_t pixelFormatCode)
{
    // BGR32 and ABGR32 both carry the bgra code. The search ends at the first matching row, so
    // bgra gives V4L2_PIX_FMT_BGR32, and a round trip from ABGR32 does not return to it.
    for (const auto& m : mappings) {
        if (m.code == pixelFormatCode)
            return m.v4l2;
    }
    return std::nullopt;
}

std::string CameraPixelFormat::name(uint32_t pixelFormatCode)
{
    // 0x20202020 is four spaces, so a smaller value has at least one unprintable byte: rgb24,
    // which is 24, becomes "24".
    if (pixelFormatCode < 0x20202020u)
        return std::to_string(pixelFormatCode);
    // The highest byte comes first: 0x42475241 gives "BGRA".
    return {char(pixelFormatCode >> 24), char(pixelFormatCode >> 16), char(pixelFormatCode >> 8),
        char(pixelFormatCode)};
}

std::string CameraPixelFormat::displayName(uint32_t pixelFormatCode)
{
    for (const auto& m : mappings) {
        if (m.code == pixelFormatCode)
            return m.displayName;
    }
    return name(pixelFormatCode);
}

} // namespace tessaroy::platform
