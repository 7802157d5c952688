// The failure to bring up the graphics device, raised by the production start-up and the effect
// manager, with its fixed texts.
// On Linux the graphics device is Platform/Gfx's CPU compute device.
#pragma once

#include <string>

namespace tessaroy::devices {

enum class GraphicsInitializationError { deviceUnavailable, commandQueueUnavailable };

std::string errorDescription(GraphicsInitializationError error);

} // namespace tessaroy::devices
