/*
 * Keeps a table of synthetic cameras that commands change and that cameras(), open() and
 * configure() read, all under one mutex. open() makes a stream from the camera's active format,
 * and frames are pushed through the stream pointer in the camera's entry while the mutex is held.
 * streamStopped() clears that pointer again. A separate gate can hold cameras() until it is
 * released.
 */
#include "Platform/Capture/fake/FakeCameraBackend.h"

#include "Platform/Capture/CameraFormatChoice.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/fake/FakeCameraStream.h"

namespace tessaroy::platform {

FakeCameraBackend::FakeCameraBackend(QObject* parent)
    : CameraBackend(parent)
{
}

FakeCameraBackend::~FakeCameraBackend()
{
    releaseEnumeration();
}

CameraDeviceDescription FakeCameraBackend::camera(const std::string& uniqueId, const std::string& name)
{
    CameraDeviceDescription camera;
    camera.uniqueId = uniqueId;
    camera.name = name;
    camera.modelId = "1d6b:0102";
    camera.manufacturer = "Tessaroy Test Cameras";
    camera.location = "fake:" + uniqueId;
    // Each entry gives code, size, rate ranges and intervals. CameraFormatChoice::preferred picks
    // the second: both fit its limits, and 1280x720 has 921600 pixels against 307200.
    camera.formats = {
        {CameraPixelFormat::yuyv, 640, 480, {{30, 30}, {15, 15}}, {{1, 30}, {1, 15}}},
        {CameraPixelFormat::motionJpeg, 1280, 720, {{30, 30}}, {{1, 30}}},
    };
    return camera;
}

void FakeCameraBackend::addCamera(CameraDeviceDescription camera, bool announce)
{
    {
        std::lock_guard lock(m_mutex);
        const auto id = camera.uniqueId;
        // Adding a known id again keeps its place in the order, its active format, its counters
        // and its stream; just the description is replaced.
        if (!m_devices.contains(id))
            m_order.push_back(id);
        auto& device = m_devices[id];
        device.description = camera;
    }
    // Emitted after the lock is released: the mutex is not recursive, so a directly connected slot
    // that called cameras() would otherwise deadlock.
    if (announce)
        Q_EMIT cameraConnected(camera);
}

void FakeCameraBackend::removeCamera(const std::string& uniqueId, bool announce)
{
    {
        std::lock_guard lock(m_mutex);
        auto it = m_devices.find(uniqueId);
        if (it == m_devices.end())
            return;
        // The stream object stays with its owner; it only learns that its device is gone. The
        // lock keeps that owner from destroying it meanwhile.
        if (it->second.stream)
            it->second.stream->end(CaptureError::deviceGone);
        // Drops the active format, open failure and frame counter too, so a camera added later
        // under the same id starts afresh. m_order must lose the id under the same lock, since
        // cameras() looks up each id it lists.
        m_devices.erase(it);
        std::erase(m_order, uniqueId);
    }
    if (announce)
        Q_EMIT cameraDisconnected(uniqueId);
}

void FakeCameraBackend::failStream(const std::string& uniqueId, CaptureError error)
{
    std::lock_guard lock(m_mutex);
    // The pointer is cleared before end() runs, while the entry keeps its active format and frame
    // number for the next stream.
    if (auto it = m_devices.find(uniqueId); it != m_devices.end() && it->second.stream) {
        // An ended stream no longer holds the camera: the next open may stream.
        std::exchange(it->second.stream, nullptr)->end(error);
    }
}

void FakeCameraBackend::setOpenFailure(const std::string& uniqueId, std::optional<CaptureError> error)
{
    std::lock_guard lock(m_mutex);
    // open() does not reset the error, so it goes on failing with it until none is passed here. An
    // unknown id is ignored.
    if (auto it = m_devices.find(uniqueId); it != m_devices.end())
        it->second.openFailure = error;
}

void FakeCameraBackend::paintSolid(
    const std::string& uniqueId, std::optional<FakeCameraPattern::SolidColour> colour)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_devices.find(uniqueId); it != m_devices.end())
        it->second.solid = colour;
}

void FakeCameraBackend::setFreeRunning(bool freeRunning)
{
    std::lock_guard lock(m_mutex);
    // open() hands this flag to the stream it makes.
    m_freeRunning = freeRunning;
}

// Takes the lock anew for each frame, so another thread can remove the camera or fail its stream
// between two frames. The loop then ends early: with a count of 5 and a removal after the second
// frame it returns 2.
int FakeCameraBackend::deliverFrames(const std::string& uniqueId, int count)
{
    int delivered = 0;
    for (int i = 0; i < count; ++i) {
        // Held across the delivery so the stream's owner cannot destroy it meanwhile.
        std::lock_guard lock(m_mutex);
        auto it = m_devices.find(uniqueId);
        if (it == m_devices.end() || !it->second.stream
            || !it->second.stream->deliver(it->second.nextFrameNumber))
            break;
        // Advances after a successful delivery, so a refused frame does not use up its number. The
        // counter belongs to the camera, so numbering carries on across its streams.
        ++it->second.nextFrameNumber;
        ++delivered;
    }
    return delivered;
}

void FakeCameraBackend::deliverCorruptFrame(const std::string& uniqueId)
{
    static const uint8_t garbage[] = {0xff, 0xd8, 0x00, 0x13, 0x37};
    // The lock keeps the stream alive during the call; the frame number does not advance.
    std::lock_guard lock(m_mutex);
    if (auto it = m_devices.find(uniqueId); it != m_devices.end() && it->second.stream)
        it->second.stream->deliverBytes(garbage);
}

void FakeCameraBackend::holdEnumeration()
{
    std::lock_guard lock(m_mutex);
    m_enumerationHeld = true;
}

void FakeCameraBackend::releaseEnumeration()
{
    {
        // Changed under the lock so that a waiter cannot test the old value and then miss the
        // notification.
        std::lock_guard lock(m_mutex);
        m_enumerationHeld = false;
    }
    m_enumerationGate.notify_all();
}

int FakeCameraBackend::enumerationCount() const
{
    std::lock_guard lock(m_mutex);
    return m_enumerationCount;
}

bool FakeCameraBackend::isEnumerating() const
{
    std::lock_guard lock(m_mutex);
    // cameras() gives up the lock only while it waits at the gate, so other threads see a count
    // above zero just during that wait.
    return m_enumerationsUnderWay > 0;
}

bool FakeCameraBackend::isStreaming(const std::string& uniqueId) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(uniqueId);
    return it != m_devices.end() && it->second.stream;
}

int FakeCameraBackend::openCount(const std::string& uniqueId) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(uniqueId);
    return it == m_devices.end() ? 0 : it->second.openCount;
}

std::vector<CameraDeviceDescription> FakeCameraBackend::cameras()
{
    std::unique_lock lock(m_mutex);
    ++m_enumerationCount;
    ++m_enumerationsUnderWay;
    // Waiting releases the mutex, so cameras can be added or removed meanwhile. The list is built
    // afterwards and includes those changes.
    m_enumerationGate.wait(lock, [this] { return !m_enumerationHeld; });
    std::vector<CameraDeviceDescription> found;
    // Follows the order in which cameras were added, not the map's order by id.
    for (const auto& id : m_order)
        found.push_back(m_devices.at(id).description);
    --m_enumerationsUnderWay;
    return found;
}

std::expected<std::unique_ptr<CameraStream>, CaptureError> FakeCameraBackend::open(
    const std::string& uniqueId)
{
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(uniqueId);
    if (it == m_devices.end())
        return std::unexpected(CaptureError::deviceNotFound);
    auto& device = it->second;
    // Tested before the busy check, so a set failure is also what an open() during streaming
    // reports.
    if (device.openFailure)
        return std::unexpected(*device.openFailure);
    // Like a V4L2 node, one opener streams at a time.
    if (device.stream)
        return std::unexpected(CaptureError::deviceBusy);
    // The choice is stored, so later opens reuse it and configure() starts from it.
    if (!device.activeFormat)
        device.activeFormat = CameraFormatChoice::preferred(device.description.formats);
    if (!device.activeFormat)
        return std::unexpected(CaptureError::unsupportedFormat);
    // open() itself writes neither device.stream nor openCount.
    return std::make_unique<FakeCameraStream>(
        *this, uniqueId, *device.activeFormat, m_freeRunning, device.solid);
}

std::expected<CameraActiveFormat, CaptureError> FakeCameraBackend::configure(
    const std::string& uniqueId, const FormatRequest& request)
{
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(uniqueId);
    if (it == m_devices.end())
        return std::unexpected(CaptureError::deviceNotFound);
    auto& device = it->second;
    // A size the camera lacks is no error: the active or preferred format stays. For the formats
    // of camera(), a request for just 640x480 gives YUYV at 1/30.
    const auto chosen = CameraFormatChoice::apply(device.description.formats, device.activeFormat, request);
    if (!chosen)
        return std::unexpected(CaptureError::unsupportedFormat);
    device.activeFormat = chosen;
    return *chosen;
}

void FakeCameraBackend::streamStopped(const std::string& uniqueId, FakeCameraStream* stream)
{
    std::lock_guard lock(m_mutex);
    // The pointer comparison keeps a late call for an old stream from clearing a newer one, as
    // when a stream was failed and the camera opened again. A removed camera has no entry, and
    // nothing happens.
    if (auto it = m_devices.find(uniqueId); it != m_devices.end() && it->second.stream == stream)
        it->second.stream = nullptr;
}

} // namespace tessaroy::platform
