// What a device operation can fail with: cancellation, a device-manager error, a capture
// session's own error or the platform's capture error, passed through unchanged. A plain value.
#pragma once

#include "Devices/CameraCaptureSessionError.h"
#include "Devices/DeviceManagerError.h"
#include "Platform/Capture/CaptureError.h"

#include <string>
#include <variant>

namespace tessaroy::devices {

struct DeviceError {
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };
    std::variant<Cancelled, DeviceManagerError, CameraCaptureSessionError, platform::CaptureError> value;

    static DeviceError cancelled() { return {Cancelled {}}; }
    bool isCancellation() const { return std::holds_alternative<Cancelled>(value); }
    std::string localizedDescription() const;
    bool operator==(const DeviceError&) const = default;
};

} // namespace tessaroy::devices
