// One change of the camera population, as the device manager publishes it. A plain value.
#pragma once

#include "Devices/CameraDeviceInfo.h"

#include <QDateTime>

#include <string>
#include <variant>

namespace tessaroy::devices {

struct DeviceChangeNotification {
    struct Added {
        CameraDeviceInfo device;
        bool operator==(const Added&) const = default;
    };
    struct Removed {
        std::string deviceID;
        bool operator==(const Removed&) const = default;
    };
    struct ConfigurationChanged {
        CameraDeviceInfo device;
        bool operator==(const ConfigurationChanged&) const = default;
    };
    using ChangeType = std::variant<Added, Removed, ConfigurationChanged>;

    ChangeType changeType;
    QDateTime timestamp;
};

} // namespace tessaroy::devices
