// The flat camera descriptor that feeds report their camera in and camera lists hand on: the
// seven identity fields of a CameraDeviceInfo without its formats. A plain value with equality
// and hashing over every field.
#pragma once

#include "Devices/CameraDeviceInfo.h"

#include <cstddef>
#include <string>

namespace tessaroy::devices {

struct LegacyCameraDevice {
    std::string id;
    std::string deviceID;
    std::string displayName;
    std::string localizedName;
    std::string modelID;
    std::string manufacturer;
    bool isConnected = false;

    static LegacyCameraDevice from(const CameraDeviceInfo& info);
    // The same fields and no formats.
    CameraDeviceInfo asCameraDeviceInfo() const;
    bool operator==(const LegacyCameraDevice&) const = default;
};

} // namespace tessaroy::devices

template<>
struct std::hash<tessaroy::devices::LegacyCameraDevice> {
    std::size_t operator()(const tessaroy::devices::LegacyCameraDevice& device) const noexcept;
};
