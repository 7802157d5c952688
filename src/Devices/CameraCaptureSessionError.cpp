/*
 * Turns each start failure into its text, with a general one for a value outside the enumerators.
 */
#include "Devices/CameraCaptureSessionError.h"

namespace tessaroy::devices {

std::string errorDescription(CameraCaptureSessionError error)
{
    switch (error) {
    case CameraCaptureSessionError::cameraNotFound:
        return "Camera not found";
    case CameraCaptureSessionError::cannotAddInput:
        return "Cannot add input";
    case CameraCaptureSessionError::cannotAddOutput:
        return "Cannot add output";
    }
    return "Camera error";
}

} // namespace tessaroy::devices
