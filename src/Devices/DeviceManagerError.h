// The errors of the device layer, each with a text payload and a fixed description.
#pragma once

#include <string>

namespace tessaroy::devices {

struct DeviceManagerError {
    enum class Kind { deviceNotFound, permissionDenied, configurationFailed, discoveryFailed };
    Kind kind;
    std::string payload;

    static DeviceManagerError deviceNotFound(std::string id) { return {Kind::deviceNotFound, std::move(id)}; }
    std::string errorDescription() const;
    bool operator==(const DeviceManagerError&) const = default;
};

} // namespace tessaroy::devices
