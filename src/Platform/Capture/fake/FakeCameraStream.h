// The open stream of one synthetic camera (see FakeCameraBackend): encodes the pattern in the
// camera's active format and hands it to the hub, on command or from its own frame thread; free
// running, a second thread stands for the camera itself and makes each frame ahead of its time.
#pragma once

#include "Platform/Capture/CameraActiveFormat.h"
#include "Platform/Capture/CameraStream.h"
#include "Platform/Capture/fake/FakeCameraEncoder.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessaroy::platform {

class FakeCameraBackend;

class FakeCameraStream final : public CameraStream {
public:
    FakeCameraStream(FakeCameraBackend& backend, std::string uniqueId, CameraActiveFormat format,
        bool freeRunning, std::optional<FakeCameraPattern::SolidColour> solid = std::nullopt);
    ~FakeCameraStream() override;

    std::expected<void, CaptureError> start(FrameHandler onFrame, EndHandler onEnd) override;
    void stop() override;

    // Called by the backend with its lock held.
    bool deliver(uint64_t frameNumber);
    void deliverBytes(std::span<const uint8_t> bytes);
    void end(CaptureError error);

private:
    // Free running: the camera's own thread, which makes the frame asked for next ahead of time.
    void makeFrames();
    // The frame's bytes, made ahead when they were, valid until the next delivery; asks for the
    // next one.
    const std::vector<uint8_t>& frameBytes(uint64_t frameNumber);

    FakeCameraBackend& m_backend;
    std::string m_uniqueId;
    CameraActiveFormat m_format;
    bool m_freeRunning;
    std::optional<FakeCameraPattern::SolidColour> m_solid;
    // The frame's bytes in the active format, into `out`.
    void encode(FakeCameraEncoder& encoder, std::vector<uint8_t>& out, uint64_t frameNumber) const;
    // Serialises deliveries with stop(): once stop() returns, no handler runs.
    std::mutex m_deliveryMutex;
    FrameHandler m_onFrame;
    EndHandler m_onEnd;
    bool m_running = false;
    std::atomic<bool> m_stopThread {false};
    std::thread m_thread;
    std::thread m_maker;
    std::mutex m_madeMutex;
    std::condition_variable m_madeWake;
    std::optional<uint64_t> m_wanted;
    struct Made {
        std::optional<uint64_t> number;
        std::vector<uint8_t> bytes;
    } m_made;
    // The three frames' memory goes round: the maker fills its own, trades it for the made one, and
    // a delivery trades the made one for what it delivered last.
    FakeCameraEncoder m_makerEncoder;
    std::vector<uint8_t> m_making;
    // Deliveries, under the backend's lock.
    FakeCameraEncoder m_deliveryEncoder;
    std::vector<uint8_t> m_delivering;
};

} // namespace tessaroy::platform
