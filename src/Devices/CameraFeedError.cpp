/*
 * Maps each error to a fixed sentence; a value outside the enumerators falls past the switch and
 * gets the deviceNotAvailable text.
 */
#include "Devices/CameraFeedError.h"

namespace tessaroy::devices {

std::string errorDescription(CameraFeedError error)
{
    switch (error) {
    case CameraFeedError::cannotAddInput:
        return "Cannot add camera input to session";
    case CameraFeedError::cannotAddOutput:
        return "Cannot add video output to session";
    case CameraFeedError::deviceNotAvailable:
        return "Camera device not available";
    }
    return "Camera device not available";
}

} // namespace tessaroy::devices
