// An open V4L2 device node (/dev/videoN). Owns the file descriptor; one thread at a time.
#pragma once

#include "Platform/Capture/CaptureError.h"
#include "Platform/Capture/v4l2/V4l2Device.h"

#include <expected>
#include <memory>
#include <string>

namespace tessaroy::platform {

class V4l2DeviceNode final : public V4l2Device {
public:
    static std::expected<std::unique_ptr<V4l2DeviceNode>, CaptureError> open(const std::string& path);
    ~V4l2DeviceNode() override;
    V4l2DeviceNode(const V4l2DeviceNode&) = delete;
    V4l2DeviceNode& operator=(const V4l2DeviceNode&) = delete;

    int control(unsigned long request, void* argument) override;
    int pollDescriptor() const override { return m_fd; }
    void* map(size_t length, int64_t offset) override;
    void unmap(void* address, size_t length) override;

private:
    explicit V4l2DeviceNode(int fd)
        : m_fd(fd)
    {
    }
    int m_fd;
};

} // namespace tessaroy::platform
