// The machine's own video4linux nodes, listed and followed with libudev and opened as device
// nodes. nodes() and open() from any thread (each listing has a udev context of its own); the
// monitor from one thread.
#pragma once

#include "Platform/Capture/v4l2/V4l2System.h"

struct udev;
struct udev_monitor;

namespace tessaroy::platform {

class UdevV4l2System final : public V4l2System {
public:
    UdevV4l2System() = default;
    ~UdevV4l2System() override;
    UdevV4l2System(const UdevV4l2System&) = delete;
    UdevV4l2System& operator=(const UdevV4l2System&) = delete;

    std::vector<Node> nodes() override;
    std::expected<std::unique_ptr<V4l2Device>, CaptureError> open(const std::string& devicePath) override;
    std::expected<int, std::string> startMonitor() override;
    std::optional<Event> nextEvent() override;

private:
    udev* m_monitorContext = nullptr;
    udev_monitor* m_monitor = nullptr;
};

} // namespace tessaroy::platform
