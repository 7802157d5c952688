// The ioctl boundary of one V4L2 device node, so the probing logic can run on canned driver
// answers as well as on a real node. Owned by whoever opened the node; one thread at a time.
#pragma once

namespace tessaroy::platform {

class V4l2Control {
public:
    virtual ~V4l2Control() = default;
    // 0 on success, otherwise the errno of the call.
    virtual int control(unsigned long request, void* argument) = 0;
};

} // namespace tessaroy::platform
