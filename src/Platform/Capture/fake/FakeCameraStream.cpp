#include "Platform/Capture/fake/FakeCameraStream.h"

#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <chrono>

#include <pthread.h>

namespace tessaroy::platform {

FakeCameraStream::FakeCameraStream(
    FakeCameraBackend& backend, std::string uniqueId, CameraActiveFormat format, bool freeRunning)
    : m_backend(backend)
    , m_uniqueId(std::move(uniqueId))
    , m_format(std::move(format))
    , m_freeRunning(freeRunning)
{
}

FakeCameraStream::~FakeCameraStream()
{
    stop();
}

std::expected<void, CaptureError> FakeCameraStream::start(FrameHandler onFrame, EndHandler onEnd)
{
    {
        std::lock_guard lock(m_backend.m_mutex);
        auto it = m_backend.m_devices.find(m_uniqueId);
        if (it == m_backend.m_devices.end())
            return std::unexpected(CaptureError::deviceGone);
        if (it->second.stream && it->second.stream != this)
            return std::unexpected(CaptureError::deviceBusy);
        it->second.stream = this;
        ++it->second.openCount;
    }
    {
        std::lock_guard lock(m_deliveryMutex);
        m_onFrame = std::move(onFrame);
        m_onEnd = std::move(onEnd);
        m_running = true;
    }
    if (m_freeRunning) {
        m_stopThread = false;
        const auto interval = std::chrono::nanoseconds(int64_t(1'000'000'000.0
            * m_format.frameInterval.numerator / std::max(1u, m_format.frameInterval.denominator)));
        m_thread = std::thread([this, interval] {
            auto next = std::chrono::steady_clock::now();
            while (!m_stopThread) {
                next += interval;
                std::this_thread::sleep_until(next);
                if (!m_stopThread)
                    m_backend.deliverFrames(m_uniqueId, 1);
            }
        });
        // Its own name in a per-thread profile: it makes the frames and, as a device's reader
        // thread does, hands them to the decoder.
        pthread_setname_np(m_thread.native_handle(), "fake.camera");
    }
    return {};
}

void FakeCameraStream::stop()
{
    m_stopThread = true;
    if (m_thread.joinable())
        m_thread.join();
    {
        std::lock_guard lock(m_deliveryMutex);
        if (!m_running)
            return;
        m_running = false;
        m_onFrame = nullptr;
        m_onEnd = nullptr;
    }
    m_backend.streamStopped(m_uniqueId, this);
}

bool FakeCameraStream::deliver(uint64_t frameNumber)
{
    const auto bytes = FakeCameraPattern::encoded(
        m_format.format.pixelFormatCode, m_format.format.width, m_format.format.height, frameNumber);
    std::lock_guard lock(m_deliveryMutex);
    if (!m_running)
        return false;
    RawCameraFrame frame;
    frame.pixelFormatCode = m_format.format.pixelFormatCode;
    frame.width = m_format.format.width;
    frame.height = m_format.format.height;
    frame.bytes = bytes;
    // The synthetic clock: frame n was captured n intervals after the stream's start.
    frame.captureTimeNanoseconds = int64_t(frameNumber * 1'000'000'000ull * m_format.frameInterval.numerator
        / std::max(1u, m_format.frameInterval.denominator));
    frame.sequence = frameNumber;
    m_onFrame(frame);
    return true;
}

void FakeCameraStream::deliverBytes(std::span<const uint8_t> bytes)
{
    std::lock_guard lock(m_deliveryMutex);
    if (!m_running)
        return;
    RawCameraFrame frame;
    frame.pixelFormatCode = m_format.format.pixelFormatCode;
    frame.width = m_format.format.width;
    frame.height = m_format.format.height;
    frame.bytes = bytes;
    m_onFrame(frame);
}

void FakeCameraStream::end(CaptureError error)
{
    // Called with the device already gone from the backend: no later delivery can find us.
    m_stopThread = true;
    EndHandler onEnd;
    {
        std::lock_guard lock(m_deliveryMutex);
        if (!m_running)
            return;
        m_running = false;
        onEnd = std::move(m_onEnd);
        m_onFrame = nullptr;
        if (onEnd)
            onEnd(error);
    }
}

} // namespace tessaroy::platform
