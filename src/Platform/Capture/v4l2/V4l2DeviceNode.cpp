#include "Platform/Capture/v4l2/V4l2DeviceNode.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tessaroy::platform {

std::expected<std::unique_ptr<V4l2DeviceNode>, CaptureError> V4l2DeviceNode::open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(captureErrorFromErrno(errno));
    return std::unique_ptr<V4l2DeviceNode>(new V4l2DeviceNode(fd));
}

V4l2DeviceNode::~V4l2DeviceNode()
{
    ::close(m_fd);
}

int V4l2DeviceNode::control(unsigned long request, void* argument)
{
    int result;
    do {
        result = ::ioctl(m_fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? errno : 0;
}

void* V4l2DeviceNode::map(size_t length, int64_t offset)
{
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, off_t(offset));
    return address == MAP_FAILED ? nullptr : address;
}

void V4l2DeviceNode::unmap(void* address, size_t length)
{
    munmap(address, length);
}

} // namespace tessaroy::platform
