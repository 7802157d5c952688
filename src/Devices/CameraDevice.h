// A discovered camera as camera lists show it. A plain value.
#pragma once

#include "Devices/CameraDeviceInfo.h"

#include <string>

namespace tessaroy::devices {

struct CameraDevice {
    std::string deviceID;
    std::string displayName;
    std::string id;

    static CameraDevice from(const CameraDeviceInfo& info)
    {
        return {info.deviceID, info.displayName, info.id};
    }
    bool operator==(const CameraDevice&) const = default;
};

} // namespace tessaroy::devices
