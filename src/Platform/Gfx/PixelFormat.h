// Pixel formats of textures. The raw values are fixed: cache keys are built from them ("1920x1080x80") and
// must stay the same across backends. Plain value type.
#pragma once

#include <cstdint>

namespace tessaroy::platform {

enum class PixelFormat : std::uint32_t {
    invalid = 0,
    r8Unorm = 10,
    r16Unorm = 20,
    r16Float = 25,
    rg8Unorm = 30,
    r32Float = 55,
    rg16Unorm = 60,
    rg16Float = 65,
    rgba8Unorm = 70,
    rgba8Unorm_srgb = 71,
    bgra8Unorm = 80,
    bgra8Unorm_srgb = 81,
    rgba16Unorm = 110,
    rgba16Float = 115,
    rgba32Float = 125,
};

// Bytes of one pixel; 0 for `invalid`.
constexpr int bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::r8Unorm:
        return 1;
    case PixelFormat::r16Unorm:
    case PixelFormat::r16Float:
    case PixelFormat::rg8Unorm:
        return 2;
    case PixelFormat::r32Float:
    case PixelFormat::rg16Unorm:
    case PixelFormat::rg16Float:
    case PixelFormat::rgba8Unorm:
    case PixelFormat::rgba8Unorm_srgb:
    case PixelFormat::bgra8Unorm:
    case PixelFormat::bgra8Unorm_srgb:
        return 4;
    case PixelFormat::rgba16Unorm:
    case PixelFormat::rgba16Float:
        return 8;
    case PixelFormat::rgba32Float:
        return 16;
    case PixelFormat::invalid:
        break;
    }
    return 0;
}

constexpr std::uint32_t rawValue(PixelFormat format)
{
    return static_cast<std::uint32_t>(format);
}

} // namespace tessaroy::platform
