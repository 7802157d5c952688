// A camera as the platform finds it: stable unique id, names, maker and capture formats.
// A plain value; any thread.
#pragma once

#include "Platform/Capture/CameraFormatDescription.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaroy::platform {

struct CameraDeviceDescription {
    std::string uniqueId;
    std::string name;
    std::string modelId;
    // None when the device reports no maker; an empty text is kept as given.
    std::optional<std::string> manufacturer;
    bool isConnected = true;
    // Where the backend opens it (a device node for V4L2); not shown to users.
    std::string location;
    std::vector<CameraFormatDescription> formats;

    bool operator==(const CameraDeviceDescription&) const = default;
};

} // namespace tessaroy::platform
