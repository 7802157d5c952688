// Where the V4L2 backend meets the machine: the video4linux nodes udev lists, the hot-plug events
// of its monitor, and opening a node. One real implementation (libudev and the device nodes) and
// scripted machines in tests. nodes() and open() from any thread; the monitor calls from one.
#pragma once

#include "Platform/Capture/CaptureError.h"
#include "Platform/Capture/v4l2/UdevCameraIdentity.h"
#include "Platform/Capture/v4l2/V4l2Device.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::platform {

class V4l2System {
public:
    struct Node {
        // "/dev/video0"
        std::string devicePath;
        UdevCameraIdentity::Input identity;
    };
    struct Event {
        enum class Action { added, removed };
        Action action = Action::added;
        Node node;
    };

    virtual ~V4l2System() = default;

    virtual std::vector<Node> nodes() = 0;
    virtual std::expected<std::unique_ptr<V4l2Device>, CaptureError> open(const std::string& devicePath) = 0;
    // Starts following hot-plug events: a descriptor that is readable while events wait, or why
    // the monitor could not start.
    virtual std::expected<int, std::string> startMonitor() = 0;
    // The next waiting event; none when there is none or it was not about a device node.
    virtual std::optional<Event> nextEvent() = 0;
};

} // namespace tessaroy::platform
