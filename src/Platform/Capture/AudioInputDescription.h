// A microphone (audio input) as the platform lists it. A plain value; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessaroy::platform {

struct AudioInputDescription {
    std::string uniqueId;
    std::string name;
    std::optional<std::string> manufacturer;
    bool isConnected = true;
    // Four-character transport code: 'bltn' built in, 'usb ' USB, 'blue' Bluetooth, 0 unknown.
    uint32_t transportType = 0;
    bool operator==(const AudioInputDescription&) const = default;
};

} // namespace tessaroy::platform
