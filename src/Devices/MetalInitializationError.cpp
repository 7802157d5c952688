#include "Devices/MetalInitializationError.h"

namespace tessaroy::devices {

std::string errorDescription(MetalInitializationError error)
{
    switch (error) {
    case MetalInitializationError::deviceUnavailable:
        return "This Mac does not report a compatible Metal graphics device.";
    case MetalInitializationError::commandQueueUnavailable:
        return "Tessaroy could not create a Metal command queue.";
    }
    return "This Mac does not report a compatible Metal graphics device.";
}

} // namespace tessaroy::devices
