/*
 * Streams frames from a V4L2 device through memory-mapped buffers that the driver fills. start()
 * negotiates the format, maps and queues the buffers, turns streaming on and launches the reader
 * thread, in that order because each step builds on the one before. The thread takes a filled
 * buffer, passes it to the frame handler and queues it again until an error or a stop. stop()
 * wakes the thread through an eventfd and joins it before unmapping, since frames point straight
 * into the mapped memory.
 */
#include "Platform/Capture/v4l2/V4l2CameraStream.h"

#include "Platform/Capture/v4l2/V4l2FormatNegotiation.h"

#include <cerrno>
#include <ctime>
#include <linux/videodev2.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tessaroy::platform {

namespace {

// A wish, not a promise: the driver may grant another number, and mapBuffers() goes by the count
// it gets back.
constexpr uint32_t bufferCount = 4;

int64_t monotonicNowNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

CaptureError streamingError(int error)
{
    // V4L2 calls answer ENODEV once the device has been unplugged.
    return error == ENODEV ? CaptureError::deviceGone : CaptureError::ioFailed;
}

// A buffer description for either interface; a multi-planar one points at its one plane.
struct BufferRequest {
    v4l2_buffer buffer {};
    v4l2_plane plane {};

    BufferRequest(uint32_t type, bool multiplanar)
    {
        buffer.type = type;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (multiplanar) {
            // The pointer aims into this same object, which is why copying is forbidden: a copy
            // would still point at the plane of the original.
            buffer.m.planes = &plane;
            buffer.length = 1;
        }
    }
    BufferRequest(const BufferRequest&) = delete;
    BufferRequest& operator=(const BufferRequest&) = delete;
};

} // namespace

V4l2CameraStream::V4l2CameraStream(
    std::unique_ptr<V4l2Device> device, CameraActiveFormat format, bool multiplanar)
    : m_device(std::move(device))
    , m_format(std::move(format))
    , m_multiplanar(multiplanar)
    , m_bufferType(V4l2FormatNegotiation::bufferType(multiplanar))
{
}

V4l2CameraStream::~V4l2CameraStream()
{
    // Destroying a thread that is still joinable would end the program, so a running stream is
    // stopped first.
    stop();
}

std::expected<void, CaptureError> V4l2CameraStream::configure()
{
    const auto negotiated = V4l2FormatNegotiation::apply(*m_device, m_multiplanar, m_format);
    if (!negotiated)
        return std::unexpected(negotiated.error());
    // The driver may round the size or swap the format; decode what it really delivers.
    m_format = negotiated->active;
    // The driver's own row length, which can be larger than the picture's width needs because of
    // padding.
    m_bytesPerRow = negotiated->bytesPerRow;
    return {};
}

// On failure the buffers mapped so far stay in m_buffers, and start() releases them.
std::expected<void, CaptureError> V4l2CameraStream::mapBuffers()
{
    v4l2_requestbuffers request {};
    request.count = bufferCount;
    request.type = m_bufferType;
    request.memory = V4L2_MEMORY_MMAP;
    // A grant of zero buffers comes without an error code and is reported as ioFailed. EBUSY means
    // that the device's buffers are in use elsewhere.
    if (int error = m_device->control(VIDIOC_REQBUFS, &request); error != 0 || request.count == 0)
        return std::unexpected(error == EBUSY ? CaptureError::deviceBusy : CaptureError::ioFailed);
    for (uint32_t index = 0; index < request.count; ++index) {
        BufferRequest query(m_bufferType, m_multiplanar);
        query.buffer.index = index;
        if (m_device->control(VIDIOC_QUERYBUF, &query.buffer) != 0)
            return std::unexpected(CaptureError::ioFailed);
        const size_t length = m_multiplanar ? query.plane.length : query.buffer.length;
        const int64_t offset = m_multiplanar ? query.plane.m.mem_offset : query.buffer.m.offset;
        void* address = m_device->map(length, offset);
        if (!address)
            return std::unexpected(CaptureError::ioFailed);
        // Stored before queuing, so that a buffer the driver then refuses is still unmapped.
        // Buffers are added in index order, and readLoop() relies on the position here being the
        // driver's index.
        m_buffers.push_back({address, length});
        if (m_device->control(VIDIOC_QBUF, &query.buffer) != 0)
            return std::unexpected(CaptureError::ioFailed);
    }
    return {};
}

void V4l2CameraStream::releaseBuffers()
{
    for (const auto& buffer : m_buffers)
        m_device->unmap(buffer.address, buffer.length);
    m_buffers.clear();
    // The count stays 0, which asks the driver to free its buffers. This follows the unmapping
    // because a driver may refuse to free buffers that are still mapped.
    v4l2_requestbuffers request {};
    request.type = m_bufferType;
    request.memory = V4L2_MEMORY_MMAP;
    m_device->control(VIDIOC_REQBUFS, &request);
}

// Can run twice for one stream, first in the reader when it fails and again in stop().
void V4l2CameraStream::streamOff()
{
    int type = int(m_bufferType);
    m_device->control(VIDIOC_STREAMOFF, &type);
}

std::expected<void, CaptureError> V4l2CameraStream::start(FrameHandler onFrame, EndHandler onEnd)
{
    // A second start keeps the running handlers and drops the new ones. The flag also stays set
    // after the reader has failed, so stop() must come before a restart.
    if (m_streaming)
        return {};
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0)
        return std::unexpected(CaptureError::ioFailed);
    // Each step runs only if the one before succeeded, and the first error falls through to the
    // shared clean-up below.
    auto ready = configure();
    if (ready)
        ready = mapBuffers();
    if (ready) {
        int type = int(m_bufferType);
        if (int error = m_device->control(VIDIOC_STREAMON, &type); error != 0)
            ready = std::unexpected(error == EBUSY ? CaptureError::deviceBusy : CaptureError::ioFailed);
    }
    if (!ready) {
        releaseBuffers();
        close(m_wakeFd);
        m_wakeFd = -1;
        return ready;
    }
    m_streaming = true;
    m_reader = std::thread([this, onFrame = std::move(onFrame), onEnd = std::move(onEnd)]() mutable {
        readLoop(std::move(onFrame), std::move(onEnd));
    });
    pthread_setname_np(m_reader.native_handle(), "camera.reader");
    return {};
}

void V4l2CameraStream::readLoop(FrameHandler onFrame, EndHandler onEnd)
{
    // The device stops filling buffers before anyone hears that it failed.
    const auto fail = [&](CaptureError error) {
        streamOff();
        onEnd(error);
    };
    pollfd fds[2] = {{m_device->pollDescriptor(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return fail(CaptureError::ioFailed);
        }
        // Looked at before the device, so a stop wins over a frame that is ready at the same
        // moment and ends the loop without calling onEnd.
        if (fds[1].revents)
            return;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return fail(CaptureError::deviceGone);
        BufferRequest filled(m_bufferType, m_multiplanar);
        if (int error = m_device->control(VIDIOC_DQBUF, &filled.buffer); error != 0) {
            // No filled buffer is waiting after all, so go back to sleep in poll.
            if (error == EAGAIN)
                continue;
            return fail(streamingError(error));
        }
        const auto& buffer = filled.buffer;
        // A buffer flagged as damaged is not shown but is still queued again below; otherwise each
        // one would leave the driver with one buffer fewer.
        if (buffer.index < m_buffers.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
            const auto& mapped = m_buffers[buffer.index];
            // Capped at the mapped length, so that a frame cannot reach past the mapping. The used
            // bytes include the header: 1000 used with an offset of 64 give 936 bytes from
            // position 64.
            const size_t end
                = std::min<size_t>(m_multiplanar ? filled.plane.bytesused : buffer.bytesused, mapped.length);
            // A multi-planar driver may start the picture past a header of its own.
            const size_t start = m_multiplanar ? std::min<size_t>(filled.plane.data_offset, end) : 0;
            // Other kinds of timestamp do not follow this clock, so such a frame gets the time it
            // was read instead. A stamp of 12 s and 345,678 µs becomes 12,345,678,000 ns.
            const bool monotonic
                = (buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC;
            RawCameraFrame frame;
            frame.pixelFormatCode = m_format.format.pixelFormatCode;
            frame.width = m_format.format.width;
            frame.height = m_format.format.height;
            frame.bytesPerRow = m_bytesPerRow;
            frame.bytes = {static_cast<const uint8_t*>(mapped.address) + start, end - start};
            frame.captureTimeNanoseconds = monotonic
                ? int64_t(buffer.timestamp.tv_sec) * 1'000'000'000 + int64_t(buffer.timestamp.tv_usec) * 1000
                : monotonicNowNanoseconds();
            frame.sequence = buffer.sequence;
            // The bytes are good only during this call, because the buffer is queued again right
            // after it and the driver may overwrite it.
            onFrame(frame);
        }
        if (int error = m_device->control(VIDIOC_QBUF, &filled.buffer); error != 0)
            return fail(streamingError(error));
    }
}

void V4l2CameraStream::stop()
{
    if (!m_streaming)
        return;
    m_streaming = false;
    const uint64_t one = 1;
    // Nobody reads the eventfd, so it stays readable, and a thread busy in a handler still sees
    // the stop at its next poll.
    [[maybe_unused]] auto written = write(m_wakeFd, &one, sizeof one);
    if (m_reader.joinable())
        m_reader.join();
    // Only after the join, since the reader could otherwise still queue a buffer or be using one
    // that is about to be unmapped.
    streamOff();
    releaseBuffers();
    // Closed last because the reader polls this descriptor until it ends.
    close(m_wakeFd);
    m_wakeFd = -1;
}

} // namespace tessaroy::platform
