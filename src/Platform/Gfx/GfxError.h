// Errors of the graphics layer, as values. Plain value type.
#pragma once

#include <string_view>

namespace tessaroy::platform {

// Carried as the error side of std::expected. A new value also needs a case in gfxErrorText.
enum class GfxError {
    kernelNotFound,
    invalidSize,
    unsupportedFormat,
    allocationFailed,
    // The heap's own budget is used up; allocationFailed means that the memory itself could not be
    // had.
    heapFull,
    readOnlyTexture,
    regionOutOfBounds,
    // Also given when the parameter block has another size than the kernel reads.
    missingArgument,
    formatMismatch,
    poolExhausted,
    alreadyCommitted,
};

// The views point to string literals, so they stay valid for the whole run.
constexpr std::string_view gfxErrorText(GfxError error)
{
    switch (error) {
    case GfxError::kernelNotFound:
        return "No kernel with this name is registered.";
    case GfxError::invalidSize:
        return "The width or height is not valid.";
    case GfxError::unsupportedFormat:
        return "The pixel format is not supported here.";
    case GfxError::allocationFailed:
        return "The memory for the image could not be allocated.";
    case GfxError::heapFull:
        return "The heap has no room for this texture.";
    case GfxError::readOnlyTexture:
        return "The texture is read-only.";
    case GfxError::regionOutOfBounds:
        return "The region lies outside the texture.";
    case GfxError::missingArgument:
        return "A texture or parameter the kernel needs was not given.";
    case GfxError::formatMismatch:
        return "The textures do not have the sizes or formats the kernel needs.";
    case GfxError::poolExhausted:
        return "Every buffer of the pool is still in use.";
    case GfxError::alreadyCommitted:
        return "The command buffer was already committed.";
    }
    // Reached only by a value outside the list. The switch has no default, which lets the compiler
    // warn about an enumerator left out.
    return "Unknown graphics error.";
}

} // namespace tessaroy::platform
