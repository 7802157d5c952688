/*
 * Maps each graphics start-up failure to a fixed sentence for display.
 */
#include "Devices/GraphicsInitializationError.h"

namespace tessaroy::devices {

std::string errorDescription(GraphicsInitializationError error)
{
    switch (error) {
    case GraphicsInitializationError::deviceUnavailable:
        return "Tessaroy could not start its video processing device.";
    case GraphicsInitializationError::commandQueueUnavailable:
        return "Tessaroy could not create a video processing queue.";
    }
    // A value outside the enumerators leaves the switch and gets the same text as
    // `deviceUnavailable`.
    return "Tessaroy could not start its video processing device.";
}

} // namespace tessaroy::devices
