/*
 * Maps each initialization failure to a fixed sentence for display.
 */
#include "Devices/MetalInitializationError.h"

namespace tessaroy::devices {

std::string errorDescription(MetalInitializationError error)
{
    switch (error) {
    case MetalInitializationError::deviceUnavailable:
        return "Tessaroy could not start its video processing device.";
    case MetalInitializationError::commandQueueUnavailable:
        return "Tessaroy could not create a video processing queue.";
    }
    // A value outside the enumerators leaves the switch and gets the same text as
    // `deviceUnavailable`.
    return "Tessaroy could not start its video processing device.";
}

} // namespace tessaroy::devices
