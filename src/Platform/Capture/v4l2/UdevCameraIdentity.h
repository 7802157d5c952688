// Turns the udev properties of a video4linux node into the camera's stable identity: unique id,
// "vid:pid" model and maker. Works on a property table so it runs on canned data too. Stateless.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::platform {

class UdevCameraIdentity {
public:
    struct Input {
        std::map<std::string, std::string> properties;
        // Every device link of the node (/dev/v4l/by-id/..., /dev/v4l/by-path/...).
        std::vector<std::string> deviceLinks;
        // The kernel name ("video0"), the last resort for the id.
        std::string systemName;
    };

    std::string uniqueId;
    std::string modelId;
    std::optional<std::string> manufacturer;

    static UdevCameraIdentity from(const Input& input);
    // Undoes udev's \xNN escapes (ID_VENDOR_ENC writes a blank as \x20).
    static std::string decodeEscapes(const std::string& encoded);
};

} // namespace tessaroy::platform
