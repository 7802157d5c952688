#include "Devices/CameraModelLabel.h"

#include <regex>

namespace tessaroy::devices {

std::string cameraModelLabel(const std::string& modelID, std::string_view otherLabel)
{
    static const std::regex usbID("^[0-9a-f]{4}:[0-9a-f]{4}$");
    return std::regex_match(modelID, usbID) ? std::string("USB ID (vendor:product)")
                                            : std::string(otherLabel);
}

} // namespace tessaroy::devices
