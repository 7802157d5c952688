// What a texture to be made looks like. Plain value type.
#pragma once

#include "Platform/Gfx/PixelFormat.h"

#include <cstdint>
#include <string>

namespace tessaroy::platform {

// Bit set; the raw values are fixed, as they appear in keys like "1920x1080-80-3".
enum class TextureUsage : std::uint32_t {
    unknown = 0,
    shaderRead = 1,
    shaderWrite = 2,
    renderTarget = 4,
};

constexpr TextureUsage operator|(TextureUsage a, TextureUsage b)
{
    return TextureUsage(std::uint32_t(a) | std::uint32_t(b));
}

constexpr bool hasUsage(TextureUsage set, TextureUsage bit)
{
    return (std::uint32_t(set) & std::uint32_t(bit)) != 0;
}

struct TextureDescriptor {
    int width = 0;
    int height = 0;
    PixelFormat pixelFormat = PixelFormat::bgra8Unorm;
    TextureUsage usage = TextureUsage::shaderRead;
    std::string label;

    bool operator==(const TextureDescriptor&) const = default;
};

} // namespace tessaroy::platform
