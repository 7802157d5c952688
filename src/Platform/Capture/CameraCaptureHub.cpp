/*
 * Shares one running stream per camera among many channels. Attaching finds or creates the
 * camera's table entry, then either joins the running device or opens a new one, whose stream
 * calls back into deliver() for each frame and end() on failure. An Attachment holds only an id
 * and a weak link to the shared state, and detaching the last one takes the device out of the
 * table and stops it. Streams are stopped with the lifecycle lock held but the table and sink
 * locks released, because a reader thread may be waiting for the sink lock at that moment.
 */
#include "Platform/Capture/CameraCaptureHub.h"

#include "Platform/Capture/CameraFrameDecoder.h"
#include "Platform/Gfx/PixelBufferPool.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace tessaroy::platform {

// Kept apart from the device so that an attachment can still read the reason after the device was
// replaced or closed, without keeping its stream and buffers alive.
struct CameraCaptureHub::Attachment::EndRecord {
    mutable std::mutex mutex;
    std::optional<CaptureError> error;
};

namespace {

using EndRecord = CameraCaptureHub::Attachment::EndRecord;

struct OpenDevice {
    // Touched only under the camera's lifecycle lock.
    std::unique_ptr<CameraStream> stream;
    // Reader thread only: decoding into recycled buffers spares a large allocation per frame.
    CameraFrameDecoder decoder;
    std::shared_ptr<PixelBufferPool> pool;
    // Guards sinks, newest, ended and corruptFrames, which the reader thread shares with callers.
    mutable std::mutex sinkMutex;
    std::vector<std::pair<uint64_t, std::shared_ptr<CameraCaptureHub::FrameChannel>>> sinks;
    // The last frame sent, for a consumer joining the running camera: it shows a picture at once
    // instead of waiting up to a frame period for the next one.
    std::optional<CameraSampleBuffer> newest;
    // Set by end(). The device may stay in the table afterwards, until an attach replaces it, its
    // last consumer detaches or the hub closes.
    bool ended = false;
    uint64_t corruptFrames = 0;
    const std::shared_ptr<EndRecord> end = std::make_shared<EndRecord>();
};

// One camera the hub has been asked for. Kept for the hub's life, so every caller of one id
// serialises on the same lifecycle lock.
struct Camera {
    std::mutex lifecycle;
    // Under the table lock.
    std::shared_ptr<OpenDevice> device;
};

// Returns null when the pool, a buffer or the decoding fails; deliver() counts each of these as a
// corrupt frame.
std::shared_ptr<PixelBuffer> decodeToBgra(OpenDevice& device, const RawCameraFrame& frame)
{
    // The pool is made on the first frame and again whenever the size changes, as when configure()
    // moves a running camera from 1280x720 to 1920x1080.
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

// What the hub, its attachments and its Access objects share. `mutex` is the table lock: it guards
// the map, nextId and the device pointer of each camera.
struct CameraCaptureHub::Attachment::State {
    CameraBackend& backend;
    const HostClock& clock;
    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<Camera>> cameras;
    // Starts at 1 because an Attachment with id 0 counts as detached.
    uint64_t nextId = 1;
    // Held shared by attaches through an Access, exclusively by the hub's end; taken first.
    std::shared_mutex lifetime;
    bool closed = false;

    State(CameraBackend& b, const HostClock& c)
        : backend(b)
        , clock(c)
    {
    }

    // Adds an entry for an id not seen before, whereas deviceOf() leaves the table as it is.
    // Entries are not removed, so the result stays the one lock holder for that id.
    std::shared_ptr<Camera> camera(const std::string& uniqueId)
    {
        std::lock_guard lock(mutex);
        auto& camera = cameras[uniqueId];
        if (!camera)
            camera = std::make_shared<Camera>();
        return camera;
    }

    // The camera's device, or none when it is closed.
    std::shared_ptr<OpenDevice> deviceOf(const std::string& uniqueId) const
    {
        std::lock_guard lock(mutex);
        const auto it = cameras.find(uniqueId);
        return it == cameras.end() ? nullptr : it->second->device;
    }

    // Runs on the stream's reader thread. Decoding happens before the sink lock is taken, so
    // attaches and counts do not wait for it.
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
        // Sending and replacing `newest` happen under one lock hold, so a joining consumer gets
        // the newest frame and then the following ones, with no gap or repeat between them.
        for (const auto& [id, channel] : device.sinks)
            channel->send(sample);
        device.newest = std::move(sample);
    }

    // The reason is stored before the channels finish, so a consumer that sees its channel finish
    // can already read it through endReason().
    static void end(OpenDevice& device, std::optional<CaptureError> error)
    {
        {
            std::lock_guard lock(device.end->mutex);
            device.end->error = error;
        }
        std::lock_guard lock(device.sinkMutex);
        device.ended = true;
        for (const auto& [id, channel] : device.sinks)
            channel->finish();
    }

    // Opens the camera into `device` and starts it; the camera's lifecycle lock is held.
    std::expected<void, CaptureError> startStream(
        const std::string& uniqueId, const std::shared_ptr<OpenDevice>& device, std::weak_ptr<State> self)
    {
        auto stream = backend.open(uniqueId);
        if (!stream)
            return std::unexpected(stream.error());
        // The device owns the stream and the stream holds these callbacks, so a strong pointer
        // here would form a cycle and keep the device alive for good.
        const std::weak_ptr<OpenDevice> weakDevice = device;
        auto started = (*stream)->start(
            [weakDevice, self](const RawCameraFrame& frame) {
                const auto device = weakDevice.lock();
                const auto state = self.lock();
                if (device && state)
                    state->deliver(*device, frame);
            },
            [weakDevice](CaptureError error) {
                if (const auto device = weakDevice.lock())
                    end(*device, error);
            });
        // On failure the local stream is destroyed on return and device->stream stays empty, which
        // is why callers test it before stopping.
        if (!started)
            return std::unexpected(started.error());
        device->stream = std::move(*stream);
        return {};
    }

    // Harmless when the device has already been replaced: ids are not reused, so an old consumer's
    // id matches no sink of the new device.
    void detach(const std::string& uniqueId, uint64_t id)
    {
        const auto slot = camera(uniqueId);
        std::lock_guard lifecycle(slot->lifecycle);
        std::shared_ptr<OpenDevice> closing;
        {
            std::lock_guard lock(mutex);
            if (!slot->device)
                return;
            std::lock_guard sinkLock(slot->device->sinkMutex);
            std::erase_if(slot->device->sinks, [id](const auto& sink) { return sink.first == id; });
            // `closing` outlives the sink lock, so the device and the mutex still locked here
            // survive leaving the table.
            if (slot->device->sinks.empty())
                closing = std::exchange(slot->device, nullptr);
        }
        // Stopped under the lifecycle lock, so a new attach cannot race the old stream for the device.
        if (closing && closing->stream)
            closing->stream->stop();
    }
};

CameraCaptureHub::Attachment::Attachment(
    std::weak_ptr<State> hub, std::string uniqueId, uint64_t id, std::shared_ptr<const EndRecord> end)
    : m_hub(std::move(hub))
    , m_uniqueId(std::move(uniqueId))
    , m_id(id)
    , m_end(std::move(end))
{
}

// Zeroing the source's id passes the hold on; otherwise its destructor would detach the consumer
// that now belongs to this object.
CameraCaptureHub::Attachment::Attachment(Attachment&& other) noexcept
    : m_hub(std::move(other.m_hub))
    , m_uniqueId(std::move(other.m_uniqueId))
    , m_id(std::exchange(other.m_id, 0))
    , m_end(std::move(other.m_end))
{
}

CameraCaptureHub::Attachment& CameraCaptureHub::Attachment::operator=(Attachment&& other) noexcept
{
    if (this != &other) {
        // Gives up the current hold first, which may close that camera and block while its stream
        // stops.
        detach();
        m_hub = std::move(other.m_hub);
        m_uniqueId = std::move(other.m_uniqueId);
        m_id = std::exchange(other.m_id, 0);
        m_end = std::move(other.m_end);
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
    // Once the hub's state is gone there is no device left to leave, and only the local fields are
    // cleared.
    if (auto hub = m_hub.lock())
        hub->detach(m_uniqueId, m_id);
    m_id = 0;
    m_end.reset();
}

std::optional<CaptureError> CameraCaptureHub::Attachment::endReason() const
{
    if (!m_end)
        return std::nullopt;
    std::lock_guard lock(m_end->mutex);
    return m_end->error;
}

CameraCaptureHub::CameraCaptureHub(CameraBackend& backend, const HostClock& clock)
    : m_state(std::make_shared<Attachment::State>(backend, clock))
{
}

CameraCaptureHub::~CameraCaptureHub()
{
    close();
}

// May be called repeatedly: the destructor's call after an explicit one finds no devices and does
// nothing more.
void CameraCaptureHub::close()
{
    {
        // Waits for attaches running through an Access, which hold this lock shared to their end;
        // later ones see `closed`.
        std::unique_lock closing(m_state->lifetime);
        m_state->closed = true;
    }
    std::vector<std::shared_ptr<Camera>> cameras;
    {
        // The entries are copied out because a lifecycle lock must be taken before the table lock,
        // not while holding it.
        std::lock_guard lock(m_state->mutex);
        for (const auto& [id, camera] : m_state->cameras)
            cameras.push_back(camera);
    }
    for (const auto& camera : cameras) {
        std::lock_guard lifecycle(camera->lifecycle);
        std::shared_ptr<OpenDevice> device;
        {
            std::lock_guard lock(m_state->mutex);
            device = std::exchange(camera->device, nullptr);
        }
        if (!device)
            continue;
        // Stopping comes before finishing, so no reader thread is still sending when the channels
        // finish.
        if (device->stream)
            device->stream->stop();
        Attachment::State::end(*device, std::nullopt);
    }
}

CameraCaptureHub::Access::Access(std::weak_ptr<Attachment::State> state)
    : m_state(std::move(state))
{
}

std::expected<CameraCaptureHub::Attachment, CaptureError> CameraCaptureHub::Access::attach(
    const std::string& uniqueId, std::shared_ptr<FrameChannel> channel) const
{
    const auto state = m_state.lock();
    if (!state)
        return std::unexpected(CaptureError::deviceGone);
    // Held until attachTo() returns, so the backend is not used by this attach after close() has
    // passed its first step. Being shared, it lets several attaches run side by side.
    std::shared_lock open(state->lifetime);
    if (state->closed)
        return std::unexpected(CaptureError::deviceGone);
    return attachTo(state, uniqueId, std::move(channel));
}

CameraCaptureHub::Access CameraCaptureHub::access() const
{
    return Access(m_state);
}

std::expected<CameraCaptureHub::Attachment, CaptureError> CameraCaptureHub::attach(
    const std::string& uniqueId, std::shared_ptr<FrameChannel> channel)
{
    return attachTo(m_state, uniqueId, std::move(channel));
}

// The lifecycle lock is held throughout, so two first attaches to one camera cannot both open it:
// the second waits, then joins the running device.
std::expected<CameraCaptureHub::Attachment, CaptureError> CameraCaptureHub::attachTo(
    const std::shared_ptr<Attachment::State>& shared, const std::string& uniqueId,
    std::shared_ptr<FrameChannel> channel)
{
    auto& state = *shared;
    const auto camera = state.camera(uniqueId);
    std::lock_guard lifecycle(camera->lifecycle);
    std::shared_ptr<OpenDevice> endedDevice;
    uint64_t id;
    {
        std::lock_guard lock(state.mutex);
        id = state.nextId++;
        if (camera->device) {
            std::lock_guard sinkLock(camera->device->sinkMutex);
            if (!camera->device->ended) {
                // Sent before the sink is added, under the lock deliver() needs, so this older
                // frame cannot arrive after a newer one.
                if (camera->device->newest)
                    channel->send(*camera->device->newest);
                camera->device->sinks.emplace_back(id, std::move(channel));
                return Attachment(shared, uniqueId, id, camera->device->end);
            }
            // The device ended under its remaining consumers; they keep their finished channels
            // and this attachment opens the camera anew.
            endedDevice = std::exchange(camera->device, nullptr);
        }
    }
    // The old stream must let go of the camera before it is opened again below.
    if (endedDevice && endedDevice->stream)
        endedDevice->stream->stop();

    auto device = std::make_shared<OpenDevice>();
    // The sink is in place before the start, so the first frame already reaches it.
    device->sinks.emplace_back(id, std::move(channel));
    if (auto started = state.startStream(uniqueId, device, shared); !started)
        return std::unexpected(started.error());
    // Entered in the table only after a successful start; a failed attach leaves the camera
    // closed, and a later one tries afresh.
    std::lock_guard lock(state.mutex);
    camera->device = device;
    return Attachment(shared, uniqueId, id, device->end);
}

// For a closed or ended camera `running` stays empty, and only the backend's setting changes. The
// lifecycle lock keeps attaches and detaches out while the stream is down.
std::expected<CameraActiveFormat, CaptureError> CameraCaptureHub::configure(
    const std::string& uniqueId, const CameraBackend::FormatRequest& request)
{
    auto& state = *m_state;
    const auto camera = state.camera(uniqueId);
    std::lock_guard lifecycle(camera->lifecycle);
    std::shared_ptr<OpenDevice> running;
    {
        std::lock_guard lock(state.mutex);
        if (camera->device) {
            std::lock_guard sinkLock(camera->device->sinkMutex);
            if (!camera->device->ended)
                running = camera->device;
        }
    }
    // A streaming node refuses a new format, so the stream stops while the driver is asked.
    if (running && running->stream) {
        running->stream->stop();
        running->stream.reset();
    }
    // A joining consumer is not shown a picture of the format being left.
    if (running) {
        // Cleared after the stop, as a frame still being delivered could otherwise fill it again.
        std::lock_guard sinkLock(running->sinkMutex);
        running->newest.reset();
    }
    const auto configured = state.backend.configure(uniqueId, request);
    // Restarts even when the format was refused, so consumers get their frames back. The same
    // device object is reused, keeping its sinks, ids and corrupt count; a failed restart shows in
    // the channels, not in the returned value.
    if (running) {
        if (auto restarted = state.startStream(uniqueId, running, m_state); !restarted)
            Attachment::State::end(*running, restarted.error());
    }
    return configured;
}

// With two consumers on a running camera the result is 2 and no error; a free, working camera
// gives 0 and no error.
CameraCaptureHub::Probe CameraCaptureHub::probe(const std::string& uniqueId)
{
    auto& state = *m_state;
    const auto camera = state.camera(uniqueId);
    std::lock_guard lifecycle(camera->lifecycle);
    {
        std::lock_guard lock(state.mutex);
        if (camera->device) {
            std::lock_guard sinkLock(camera->device->sinkMutex);
            if (!camera->device->ended)
                return {int(camera->device->sinks.size()), std::nullopt};
        }
    }
    // V4L2 lets a second opener in while another program streams; only starting a stream, which
    // sets the format and asks for buffers, fails then.
    auto stream = state.backend.open(uniqueId);
    if (!stream)
        return {0, stream.error()};
    const auto started = (*stream)->start([](const RawCameraFrame&) {}, [](CaptureError) {});
    (*stream)->stop();
    return {0, started ? std::nullopt : std::optional(started.error())};
}

template<class Read>
auto CameraCaptureHub::readDevice(const std::string& uniqueId, Read read) const
{
    // The shared pointer keeps the device alive if its last consumer detaches between the two
    // locks.
    const auto device = m_state->deviceOf(uniqueId);
    if (!device)
        return decltype(read(false, size_t(0), uint64_t(0))) {};
    std::lock_guard sinkLock(device->sinkMutex);
    return read(device->ended, device->sinks.size(), device->corruptFrames);
}

bool CameraCaptureHub::isOpen(const std::string& uniqueId) const
{
    // Tests `ended` negated, so that the default false for a closed camera also reads as not open.
    return readDevice(uniqueId, [](bool ended, size_t, uint64_t) { return !ended; });
}

int CameraCaptureHub::attachmentCount(const std::string& uniqueId) const
{
    // Consumers still attached to an ended device are counted, so this can be 2 while isOpen() is
    // false.
    return readDevice(uniqueId, [](bool, size_t sinks, uint64_t) { return int(sinks); });
}

uint64_t CameraCaptureHub::corruptFrameCount(const std::string& uniqueId) const
{
    return readDevice(uniqueId, [](bool, size_t, uint64_t corrupt) { return corrupt; });
}

} // namespace tessaroy::platform
