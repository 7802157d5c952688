/*
 * Turns an error's kind and payload into one line of text, with the payload placed last after a
 * fixed prefix.
 */
#include "Devices/DeviceManagerError.h"

namespace tessaroy::devices {

std::string DeviceManagerError::errorDescription() const
{
    switch (kind) {
    case Kind::deviceNotFound:
        return "Device not found: " + payload;
    case Kind::permissionDenied:
        return "Permission denied for " + payload;
    case Kind::configurationFailed:
        return "Device configuration failed: " + payload;
    case Kind::discoveryFailed:
        return "Device discovery failed: " + payload;
    }
    // Reached only when `kind` holds no named enumerator; the bare payload is then the text.
    return payload;
}

} // namespace tessaroy::devices
