// One microphone as the device layer describes it. A plain value; any thread.
#pragma once

#include "Platform/Capture/AudioInputDescription.h"

#include <string>

namespace tessaroy::devices {

struct AudioDeviceInfo {
    std::string id;
    std::string deviceID;
    std::string displayName;
    std::string localizedName;
    std::string manufacturer;
    bool isConnected = false;
    bool hasBuiltInMicrophone = false;
    // The transport's four-character code as a decimal number ("1651275109" for 'bltn').
    std::string transportType;

    static AudioDeviceInfo from(const platform::AudioInputDescription& input);
    bool operator==(const AudioDeviceInfo&) const = default;
};

} // namespace tessaroy::devices
