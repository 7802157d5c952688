// Why the effect manager could not be made: no GPU device, or no command queue from it. Plain value type.
// On Linux the graphics device is Platform/Gfx's CPU compute device.
#pragma once

#include <string_view>

namespace tessaroy::effects {

enum class GraphicsInitializationError {
    deviceUnavailable,
    commandQueueUnavailable,
};

constexpr std::string_view metalInitializationErrorText(GraphicsInitializationError error)
{
    switch (error) {
    case GraphicsInitializationError::deviceUnavailable:
        return "No graphics device is available for effects.";
    case GraphicsInitializationError::commandQueueUnavailable:
        return "The graphics device gave no command queue for effects.";
    }
    return "The effects could not be set up.";
}

} // namespace tessaroy::effects
