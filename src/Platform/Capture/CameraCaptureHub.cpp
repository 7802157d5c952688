#include "Platform/Capture/CameraCaptureHub.h"

#include "Platform/Capture/CameraFrameDecoder.h"
#include "Platform/Gfx/PixelBufferPool.h"

#include <map>
#include <mutex>
#include <vector>

namespace tessaroy::platform {

namespace {

struct OpenDevice {
    std::unique_ptr<CameraStream> stream;
    // Reader thread only: decoding into recycled buffers spares a large allocation per frame.
    CameraFrameDecoder decoder;
    std::shared_ptr<PixelBufferPool> pool;
    mutable std::mutex sinkMutex;
    std::vector<std::pair<uint64_t, std::shared_ptr<CameraCaptureHub::FrameChannel>>> sinks;
    bool ended = false;
    uint64_t corruptFrames = 0;
};

std::shared_ptr<PixelBuffer> decodeToBgra(OpenDevice& device, const RawCameraFrame& frame)
{
    if (!device.pool || device.pool->width() != frame.width || device.pool->height() != frame.height) {
        auto pool = PixelBufferPool::make(PixelBufferFormat::bgra8, frame.width, frame.height);
        if (!pool)
            return nullptr;
        device.pool = std::move(*pool);
    }
    auto buffer = device.pool->makePixelBuffer();
    if (!buffer)
        return nullptr;
    auto plane = (*buffer)->mutablePlane(0);
    if (!device.decoder.decode(frame, plane.data, int32_t(plane.bytesPerRow)))
        return nullptr;
    return *buffer;
}

} // namespace

struct CameraCaptureHub::Attachment::State {
    CameraBackend& backend;
    const HostClock& clock;
    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<OpenDevice>> devices;
    uint64_t nextId = 1;

    State(CameraBackend& b, const HostClock& c)
        : backend(b)
        , clock(c)
    {
    }

    void deliver(OpenDevice& device, const RawCameraFrame& frame)
    {
        auto pixels = decodeToBgra(device, frame);
        std::lock_guard lock(device.sinkMutex);
        if (!pixels) {
            ++device.corruptFrames;
            return;
        }
        pixels->setHostTimeNanoseconds(clock.nowNanoseconds());
        CameraSampleBuffer sample;
        sample.hostTimeNanoseconds = pixels->hostTimeNanoseconds();
        sample.presentationTime = MediaTime(frame.captureTimeNanoseconds, 1'000'000'000);
        sample.sequence = frame.sequence;
        sample.pixelBuffer = std::move(pixels);
        for (const auto& [id, channel] : device.sinks)
            channel->send(sample);
    }

    static void end(OpenDevice& device)
    {
        std::lock_guard lock(device.sinkMutex);
        device.ended = true;
        for (const auto& [id, channel] : device.sinks)
            channel->finish();
    }

    // Called with `mutex` held. Stops the stream of a device nobody uses or that has ended.
    std::unique_ptr<CameraStream> takeStream(std::map<std::string, std::shared_ptr<OpenDevice>>::iterator it)
    {
        auto stream = std::move(it->second->stream);
        devices.erase(it);
        return stream;
    }

    void detach(const std::string& uniqueId, uint64_t id)
    {
        std::unique_ptr<CameraStream> closing;
        std::lock_guard lock(mutex);
        auto it = devices.find(uniqueId);
        if (it == devices.end())
            return;
        bool empty;
        {
            std::lock_guard sinkLock(it->second->sinkMutex);
            std::erase_if(it->second->sinks, [id](const auto& sink) { return sink.first == id; });
            empty = it->second->sinks.empty();
        }
        if (empty) {
            closing = takeStream(it);
            // Stopped under the table lock, so a new attach cannot race the old stream for the device.
            if (closing)
                closing->stop();
        }
    }
};

CameraCaptureHub::Attachment::Attachment(std::weak_ptr<State> hub, std::string uniqueId, uint64_t id)
    : m_hub(std::move(hub))
    , m_uniqueId(std::move(uniqueId))
    , m_id(id)
{
}

CameraCaptureHub::Attachment::Attachment(Attachment&& other) noexcept
    : m_hub(std::move(other.m_hub))
    , m_uniqueId(std::move(other.m_uniqueId))
    , m_id(std::exchange(other.m_id, 0))
{
}

CameraCaptureHub::Attachment& CameraCaptureHub::Attachment::operator=(Attachment&& other) noexcept
{
    if (this != &other) {
        detach();
        m_hub = std::move(other.m_hub);
        m_uniqueId = std::move(other.m_uniqueId);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CameraCaptureHub::Attachment::~Attachment()
{
    detach();
}

void CameraCaptureHub::Attachment::detach()
{
    if (m_id == 0)
        return;
    if (auto hub = m_hub.lock())
        hub->detach(m_uniqueId, m_id);
    m_id = 0;
}

CameraCaptureHub::CameraCaptureHub(CameraBackend& backend, const HostClock& clock)
    : m_state(std::make_shared<Attachment::State>(backend, clock))
{
}

CameraCaptureHub::~CameraCaptureHub()
{
    std::lock_guard lock(m_state->mutex);
    while (!m_state->devices.empty()) {
        auto device = m_state->devices.begin()->second;
        if (auto stream = m_state->takeStream(m_state->devices.begin()))
            stream->stop();
        Attachment::State::end(*device);
    }
}

std::expected<CameraCaptureHub::Attachment, CaptureError> CameraCaptureHub::attach(
    const std::string& uniqueId, std::shared_ptr<FrameChannel> channel)
{
    auto& state = *m_state;
    std::unique_lock lock(state.mutex);
    const uint64_t id = state.nextId++;
    auto it = state.devices.find(uniqueId);
    if (it != state.devices.end()) {
        std::unique_lock sinkLock(it->second->sinkMutex);
        if (!it->second->ended) {
            it->second->sinks.emplace_back(id, std::move(channel));
            return Attachment(m_state, uniqueId, id);
        }
        // The device ended under its remaining consumers; they keep their finished channels and
        // this attachment opens the camera anew.
        sinkLock.unlock();
        if (auto stream = state.takeStream(it))
            stream->stop();
    }

    auto stream = state.backend.open(uniqueId);
    if (!stream)
        return std::unexpected(stream.error());
    auto device = std::make_shared<OpenDevice>();
    device->sinks.emplace_back(id, std::move(channel));
    const std::weak_ptr<OpenDevice> weakDevice = device;
    const std::weak_ptr<Attachment::State> weakState = m_state;
    auto started = (*stream)->start(
        [weakDevice, weakState](const RawCameraFrame& frame) {
            const auto device = weakDevice.lock();
            const auto state = weakState.lock();
            if (device && state)
                state->deliver(*device, frame);
        },
        [weakDevice](CaptureError) {
            if (const auto device = weakDevice.lock())
                Attachment::State::end(*device);
        });
    if (!started)
        return std::unexpected(started.error());
    device->stream = std::move(*stream);
    state.devices.emplace(uniqueId, std::move(device));
    return Attachment(m_state, uniqueId, id);
}

template<class Read>
auto CameraCaptureHub::readDevice(const std::string& uniqueId, Read read) const
{
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->devices.find(uniqueId);
    if (it == m_state->devices.end())
        return decltype(read(false, size_t(0), uint64_t(0))) {};
    std::lock_guard sinkLock(it->second->sinkMutex);
    return read(it->second->ended, it->second->sinks.size(), it->second->corruptFrames);
}

bool CameraCaptureHub::isOpen(const std::string& uniqueId) const
{
    return readDevice(uniqueId, [](bool ended, size_t, uint64_t) { return !ended; });
}

int CameraCaptureHub::attachmentCount(const std::string& uniqueId) const
{
    return readDevice(uniqueId, [](bool, size_t sinks, uint64_t) { return int(sinks); });
}

uint64_t CameraCaptureHub::corruptFrameCount(const std::string& uniqueId) const
{
    return readDevice(uniqueId, [](bool, size_t, uint64_t corrupt) { return corrupt; });
}

} // namespace tessaroy::platform
