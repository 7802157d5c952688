// One camera as the device layer describes it to the rest of the app. A plain value that keeps no
// link to the platform object it was made from; any thread.
#pragma once

#include "Devices/VideoFormatInfo.h"
#include "Platform/Capture/CameraDeviceDescription.h"

#include <string>
#include <vector>

namespace tessaroy::devices {

struct CameraDeviceInfo {
    std::string id;
    std::string deviceID;
    std::string displayName;
    std::string localizedName;
    std::string modelID;
    std::string manufacturer;
    bool isConnected = false;
    std::vector<VideoFormatInfo> supportedFormats;

    static CameraDeviceInfo from(const platform::CameraDeviceDescription& camera);
    bool operator==(const CameraDeviceInfo&) const = default;
};

} // namespace tessaroy::devices
