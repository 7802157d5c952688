#include "Devices/DeviceError.h"

namespace tessaroy::devices {

std::string DeviceError::localizedDescription() const
{
    struct Describe {
        std::string operator()(Cancelled) const { return "The operation was cancelled"; }
        std::string operator()(const DeviceManagerError& e) const { return e.errorDescription(); }
        std::string operator()(CameraCaptureSessionError e) const { return errorDescription(e); }
        std::string operator()(platform::CaptureError e) const { return platform::captureErrorText(e); }
    };
    return std::visit(Describe {}, value);
}

} // namespace tessaroy::devices
