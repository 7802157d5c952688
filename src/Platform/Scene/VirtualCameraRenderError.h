// Why the offscreen stage renderer made no renderer or no picture, as values with fixed texts.
#pragma once

#include <string_view>

namespace tessaroy::platform {

enum class VirtualCameraRenderError {
    metalDeviceUnavailable,
    textureCreationFailed,
    commandBufferCreationFailed,
    pixelBufferConversionFailed,
    renderingFailed,
};

constexpr std::string_view virtualCameraRenderErrorText(VirtualCameraRenderError error)
{
    switch (error) {
    case VirtualCameraRenderError::metalDeviceUnavailable:
        return "Metal device is not available on this system";
    case VirtualCameraRenderError::textureCreationFailed:
        return "Failed to create Metal textures";
    case VirtualCameraRenderError::commandBufferCreationFailed:
        return "Failed to create Metal command buffer";
    case VirtualCameraRenderError::pixelBufferConversionFailed:
        return "Failed to convert Metal texture to pixel buffer";
    case VirtualCameraRenderError::renderingFailed:
        break;
    }
    return "Virtual camera rendering failed";
}

} // namespace tessaroy::platform
