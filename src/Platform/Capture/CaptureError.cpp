/*
 * Maps capture errors to the fixed sentences a user reads, and errno values to capture errors,
 * each through one switch without state.
 */
#include "Platform/Capture/CaptureError.h"

#include <cerrno>

namespace tessaroy::platform {

std::string captureErrorText(CaptureError error)
{
    switch (error) {
    case CaptureError::deviceNotFound:
        return "The camera is not connected";
    case CaptureError::accessDenied:
        return "Access to the camera was denied";
    case CaptureError::deviceBusy:
        return "The camera is in use by another application";
    case CaptureError::unsupportedFormat:
        return "The camera offers no format Tessaroy can read";
    case CaptureError::configurationFailed:
        return "The camera refused the requested format or frame rate";
    case CaptureError::deviceGone:
        return "The camera was disconnected";
    case CaptureError::ioFailed:
        return "The camera stopped delivering frames";
    case CaptureError::corruptFrame:
        return "The camera delivered a damaged frame";
    }
    // Reached by a value outside the enumerators; with no default label above, a compiler can warn
    // when a new enumerator lacks a text.
    return "Camera error";
}

CaptureError captureErrorFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return CaptureError::accessDenied;
    case EBUSY:
        return CaptureError::deviceBusy;
    // A missing node and a node with no device behind it count as the same error.
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return CaptureError::deviceNotFound;
    // Zero and unlisted values end here too.
    default:
        return CaptureError::ioFailed;
    }
}

} // namespace tessaroy::platform
