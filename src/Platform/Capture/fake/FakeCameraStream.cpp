/*
 * Hands synthetic frames to the handlers given at start, when the backend asks for one or, free
 * running, from a timer thread that asks the backend once per interval. Meanwhile a maker thread
 * encodes the frame after the one last requested, and a delivery takes it by swapping buffers or
 * encodes its own when the number does not match. m_madeMutex guards that exchange,
 * m_deliveryMutex the handlers and m_running. Stopping joins both threads before it clears the
 * handlers.
 */
#include "Platform/Capture/fake/FakeCameraStream.h"

#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <chrono>

#include <pthread.h>

namespace tessaroy::platform {

FakeCameraStream::FakeCameraStream(FakeCameraBackend& backend, std::string uniqueId,
    CameraActiveFormat format, bool freeRunning, std::optional<FakeCameraPattern::SolidColour> solid)
    : m_backend(backend)
    , m_uniqueId(std::move(uniqueId))
    , m_format(std::move(format))
    , m_freeRunning(freeRunning)
    , m_solid(solid)
{
}

void FakeCameraStream::encode(
    FakeCameraEncoder& encoder, std::vector<uint8_t>& out, uint64_t frameNumber) const
{
    encoder.encode(out, m_format.format.pixelFormatCode, m_format.format.width, m_format.format.height,
        frameNumber, m_solid);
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
        // Only another stream makes the device busy; this one may claim it again, and each claim
        // raises openCount.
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
        // An earlier stop() or end() leaves this set, and both loops would quit at once.
        m_stopThread = false;
        // An interval of 1/30 gives 33333333 ns; a zero denominator counts as 1.
        const auto interval = std::chrono::nanoseconds(int64_t(1'000'000'000.0
            * m_format.frameInterval.numerator / std::max(1u, m_format.frameInterval.denominator)));
        // Made before the reader, which looks at it.
        m_maker = std::thread([this] { makeFrames(); });
        pthread_setname_np(m_maker.native_handle(), "fake.camera");
        m_thread = std::thread([this, interval] {
            auto next = std::chrono::steady_clock::now();
            while (!m_stopThread) {
                // Counting from the previous deadline, not from now, keeps one late frame from
                // delaying all later ones.
                next += interval;
                std::this_thread::sleep_until(next);
                if (!m_stopThread)
                    m_backend.deliverFrames(m_uniqueId, 1);
            }
        });
        // As a device's reader thread, it hands each frame on; the camera itself, which makes and
        // encodes the pictures, is a thread of its own, so a per-thread profile tells them apart.
        pthread_setname_np(m_thread.native_handle(), "camera.reader");
    }
    return {};
}

void FakeCameraStream::makeFrames()
{
    std::unique_lock lock(m_madeMutex);
    for (;;) {
        m_madeWake.wait(lock, [this] { return m_stopThread || (m_wanted && m_made.number != *m_wanted); });
        if (m_stopThread)
            return;
        const uint64_t number = *m_wanted;
        // Encoding runs unlocked so a delivery need not wait for it. m_wanted may move on
        // meanwhile, hence the copy in number; the wait then passes at once and the newer frame is
        // made.
        lock.unlock();
        encode(m_makerEncoder, m_making, number);
        lock.lock();
        m_made.number = number;
        m_made.bytes.swap(m_making);
    }
}

const std::vector<uint8_t>& FakeCameraStream::frameBytes(uint64_t frameNumber)
{
    bool made = false;
    if (m_maker.joinable()) {
        std::lock_guard lock(m_madeMutex);
        // On a match the maker's side gets the last delivered buffer back for reuse. The number is
        // reset because those bytes are no longer the made frame.
        if (m_made.number == frameNumber) {
            m_delivering.swap(m_made.bytes);
            m_made.number.reset();
            made = true;
        }
        m_wanted = frameNumber + 1;
        m_madeWake.notify_one();
    }
    // Reached when driven on command or when the maker is late. Deliveries have their own encoder
    // because the maker may be using the other at this moment.
    if (!made)
        encode(m_deliveryEncoder, m_delivering, frameNumber);
    return m_delivering;
}

void FakeCameraStream::stop()
{
    {
        // Setting the flag under the lock keeps the maker from missing the wake-up between testing
        // its condition and falling asleep.
        std::lock_guard lock(m_madeMutex);
        m_stopThread = true;
    }
    m_madeWake.notify_one();
    // Joined before m_deliveryMutex is taken, since a delivery under way needs that mutex to
    // finish.
    if (m_thread.joinable())
        m_thread.join();
    if (m_maker.joinable())
        m_maker.join();
    {
        std::lock_guard lock(m_deliveryMutex);
        // After end() or an earlier stop() the threads are joined, but the backend is not told.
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
    const auto& bytes = frameBytes(frameNumber);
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
    // The handler runs under m_deliveryMutex, so it must not call stop(), which takes the same
    // lock.
    m_onFrame(frame);
    return true;
}

// Sends the bytes unchanged, labelled with the active format and size; capture time and sequence
// are not set here.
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
        // A later stop() then only joins the threads and returns early.
        m_running = false;
        onEnd = std::move(m_onEnd);
        m_onFrame = nullptr;
        if (onEnd)
            onEnd(error);
    }
}

} // namespace tessaroy::platform
