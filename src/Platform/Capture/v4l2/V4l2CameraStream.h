// Streams one V4L2 node with memory-mapped buffers, through the single- or the multi-planar
// interface: negotiates the format and frame interval, then a reader thread dequeues each filled
// buffer, hands it to the frame handler and queues it again. A failing device is stopped
// (STREAMOFF) before the end handler hears of it.
// Owned by the capture hub; start(), stop() and negotiatedFormat() from one thread, handlers on
// the reader thread.
#pragma once

#include "Platform/Capture/CameraActiveFormat.h"
#include "Platform/Capture/CameraStream.h"
#include "Platform/Capture/v4l2/V4l2Device.h"

#include <memory>
#include <thread>
#include <vector>

namespace tessaroy::platform {

class V4l2CameraStream final : public CameraStream {
public:
    V4l2CameraStream(std::unique_ptr<V4l2Device> device, CameraActiveFormat format, bool multiplanar = false);
    ~V4l2CameraStream() override;

    std::expected<void, CaptureError> start(FrameHandler onFrame, EndHandler onEnd) override;
    void stop() override;
    // What the driver agreed to once started; the asked format before.
    const CameraActiveFormat& negotiatedFormat() const { return m_format; }

private:
    struct MappedBuffer {
        void* address = nullptr;
        size_t length = 0;
    };

    std::expected<void, CaptureError> configure();
    std::expected<void, CaptureError> mapBuffers();
    void releaseBuffers();
    void streamOff();
    void readLoop(FrameHandler onFrame, EndHandler onEnd);

    std::unique_ptr<V4l2Device> m_device;
    CameraActiveFormat m_format;
    const bool m_multiplanar;
    const uint32_t m_bufferType;
    int32_t m_bytesPerRow = 0;
    std::vector<MappedBuffer> m_buffers;
    int m_wakeFd = -1;
    bool m_streaming = false;
    std::thread m_reader;
};

} // namespace tessaroy::platform
