// Streams one V4L2 node with memory-mapped buffers: sets the format and frame interval, then a
// reader thread dequeues each filled buffer, hands it to the frame handler and queues it again.
// Owned by the capture hub; start() and stop() from one thread, handlers on the reader thread.
#pragma once

#include "Platform/Capture/CameraActiveFormat.h"
#include "Platform/Capture/CameraStream.h"
#include "Platform/Capture/v4l2/V4l2DeviceNode.h"

#include <memory>
#include <thread>
#include <vector>

namespace tessaroy::platform {

class V4l2CameraStream final : public CameraStream {
public:
    V4l2CameraStream(std::unique_ptr<V4l2DeviceNode> node, CameraActiveFormat format);
    ~V4l2CameraStream() override;

    std::expected<void, CaptureError> start(FrameHandler onFrame, EndHandler onEnd) override;
    void stop() override;

private:
    struct MappedBuffer {
        void* address = nullptr;
        size_t length = 0;
    };

    std::expected<void, CaptureError> configure();
    std::expected<void, CaptureError> mapBuffers();
    void releaseBuffers();
    void readLoop(FrameHandler onFrame, EndHandler onEnd);

    std::unique_ptr<V4l2DeviceNode> m_node;
    CameraActiveFormat m_format;
    uint32_t m_v4l2Format = 0;
    int32_t m_bytesPerRow = 0;
    std::vector<MappedBuffer> m_buffers;
    int m_wakeFd = -1;
    bool m_streaming = false;
    std::thread m_reader;
};

} // namespace tessaroy::platform
