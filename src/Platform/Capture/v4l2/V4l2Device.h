// The whole boundary of one open V4L2 node as a stream uses it: the ioctls, a descriptor to poll
// for filled buffers, and mapping the driver's buffers. One real implementation (the device node)
// and scripted devices in tests. Owned by whoever opened it; one thread at a time.
#pragma once

#include "Platform/Capture/v4l2/V4l2Control.h"

#include <cstddef>
#include <cstdint>

namespace tessaroy::platform {

class V4l2Device : public V4l2Control {
public:
    // Readable while a filled buffer waits; reports POLLERR or POLLHUP once the device is gone.
    virtual int pollDescriptor() const = 0;
    // The driver's buffer at `offset` (from QUERYBUF) in this process, or null on failure.
    virtual void* map(size_t length, int64_t offset) = 0;
    virtual void unmap(void* address, size_t length) = 0;
};

} // namespace tessaroy::platform
