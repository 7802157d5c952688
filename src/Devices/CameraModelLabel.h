// What a camera's model id is called where it is shown: on Linux a USB camera's model id is its
// vendor and product ids ("1d6b:0102"), which a user looks up as such. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace tessaroy::devices {

// "USB ID (vendor:product)" for a USB camera's id, else `otherLabel`.
std::string cameraModelLabel(const std::string& modelID, std::string_view otherLabel);

} // namespace tessaroy::devices
