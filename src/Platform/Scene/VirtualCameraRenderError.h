// Why the offscreen stage renderer made no renderer or no picture, as values with fixed texts. The
// texts say what failed here (the GL context, the offscreen buffers, the read-back), as operators
// read them on a viewport's stand-in and in the log.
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
        return "No offscreen OpenGL context is available on this system";
    case VirtualCameraRenderError::textureCreationFailed:
        return "Failed to create the offscreen render buffers";
    case VirtualCameraRenderError::commandBufferCreationFailed:
        return "Failed to use the offscreen OpenGL context";
    case VirtualCameraRenderError::pixelBufferConversionFailed:
        return "Failed to read the rendered picture back into a pixel buffer";
    case VirtualCameraRenderError::renderingFailed:
        break;
    }
    return "Virtual camera rendering failed";
}

} // namespace tessaroy::platform
