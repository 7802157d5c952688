// The open stream of one synthetic camera (see FakeCameraBackend): encodes the pattern in the
// camera's active format and hands it to the hub, on command or from its own frame thread.
#pragma once

#include "Platform/Capture/CameraActiveFormat.h"
#include "Platform/Capture/CameraStream.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace tessaroy::platform {

class FakeCameraBackend;

class FakeCameraStream final : public CameraStream {
public:
    FakeCameraStream(
        FakeCameraBackend& backend, std::string uniqueId, CameraActiveFormat format, bool freeRunning);
    ~FakeCameraStream() override;

    std::expected<void, CaptureError> start(FrameHandler onFrame, EndHandler onEnd) override;
    void stop() override;

    // Called by the backend with its lock held.
    bool deliver(uint64_t frameNumber);
    void deliverBytes(std::span<const uint8_t> bytes);
    void end(CaptureError error);

private:
    FakeCameraBackend& m_backend;
    std::string m_uniqueId;
    CameraActiveFormat m_format;
    bool m_freeRunning;
    // Serialises deliveries with stop(): once stop() returns, no handler runs.
    std::mutex m_deliveryMutex;
    FrameHandler m_onFrame;
    EndHandler m_onEnd;
    bool m_running = false;
    std::atomic<bool> m_stopThread {false};
    std::thread m_thread;
};

} // namespace tessaroy::platform
