// Reads what a V4L2 node is and offers (QUERYCAP, ENUM_FMT, ENUM_FRAMESIZES, ENUM_FRAMEINTERVALS)
// into format descriptions. Stateless; any thread, one node at a time.
#pragma once

#include "Platform/Capture/CameraFormatDescription.h"
#include "Platform/Capture/v4l2/V4l2Control.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaroy::platform {

class V4l2DeviceProbe {
public:
    struct Capabilities {
        std::string card;
        std::string driver;
        std::string busInfo;
        // Video capture with streaming I/O: the only nodes that count as cameras.
        bool canCapture = false;
        // Captures through the multi-planar interface, as many HDMI capture cards do.
        bool multiplanar = false;
    };

    static std::optional<Capabilities> capabilities(V4l2Control& node);
    // Every size and interval of every decodable pixel format, in the driver's order. Stepwise
    // and continuous sizes are reported by their largest size.
    static std::vector<CameraFormatDescription> formats(V4l2Control& node, bool multiplanar = false);
};

} // namespace tessaroy::platform
