#include "Platform/Capture/v4l2/V4l2CameraStream.h"

#include "Platform/Capture/CameraPixelFormat.h"

#include <cerrno>
#include <ctime>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tessaroy::platform {

namespace {

constexpr uint32_t bufferCount = 4;

int64_t monotonicNowNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

V4l2CameraStream::V4l2CameraStream(std::unique_ptr<V4l2DeviceNode> node, CameraActiveFormat format)
    : m_node(std::move(node))
    , m_format(std::move(format))
{
}

V4l2CameraStream::~V4l2CameraStream()
{
    stop();
}

std::expected<void, CaptureError> V4l2CameraStream::configure()
{
    const auto v4l2Format = CameraPixelFormat::toV4l2(m_format.format.pixelFormatCode);
    if (!v4l2Format)
        return std::unexpected(CaptureError::unsupportedFormat);
    v4l2_format format {};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = uint32_t(m_format.format.width);
    format.fmt.pix.height = uint32_t(m_format.format.height);
    format.fmt.pix.pixelformat = *v4l2Format;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    if (int error = m_node->control(VIDIOC_S_FMT, &format); error != 0)
        return std::unexpected(error == EBUSY ? CaptureError::deviceBusy : CaptureError::configurationFailed);
    // The driver may round the size or swap the format; decode what it really delivers.
    const auto delivered = CameraPixelFormat::fromV4l2(format.fmt.pix.pixelformat);
    if (!delivered)
        return std::unexpected(CaptureError::unsupportedFormat);
    m_format.format.pixelFormatCode = *delivered;
    m_format.format.width = int32_t(format.fmt.pix.width);
    m_format.format.height = int32_t(format.fmt.pix.height);
    m_bytesPerRow = int32_t(format.fmt.pix.bytesperline);
    m_v4l2Format = format.fmt.pix.pixelformat;

    v4l2_streamparm parameters {};
    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parameters.parm.capture.timeperframe.numerator = m_format.frameInterval.numerator;
    parameters.parm.capture.timeperframe.denominator = m_format.frameInterval.denominator;
    // Not every driver lets the rate be set; it then streams at its own.
    m_node->control(VIDIOC_S_PARM, &parameters);
    return {};
}

std::expected<void, CaptureError> V4l2CameraStream::mapBuffers()
{
    v4l2_requestbuffers request {};
    request.count = bufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (int error = m_node->control(VIDIOC_REQBUFS, &request); error != 0 || request.count == 0)
        return std::unexpected(error == EBUSY ? CaptureError::deviceBusy : CaptureError::ioFailed);
    for (uint32_t index = 0; index < request.count; ++index) {
        v4l2_buffer buffer {};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        if (m_node->control(VIDIOC_QUERYBUF, &buffer) != 0)
            return std::unexpected(CaptureError::ioFailed);
        void* address = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED,
            m_node->fileDescriptor(), buffer.m.offset);
        if (address == MAP_FAILED)
            return std::unexpected(CaptureError::ioFailed);
        m_buffers.push_back({address, buffer.length});
        if (m_node->control(VIDIOC_QBUF, &buffer) != 0)
            return std::unexpected(CaptureError::ioFailed);
    }
    return {};
}

void V4l2CameraStream::releaseBuffers()
{
    for (const auto& buffer : m_buffers)
        munmap(buffer.address, buffer.length);
    m_buffers.clear();
    v4l2_requestbuffers request {};
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    m_node->control(VIDIOC_REQBUFS, &request);
}

std::expected<void, CaptureError> V4l2CameraStream::start(FrameHandler onFrame, EndHandler onEnd)
{
    if (m_streaming)
        return {};
    auto ready = configure();
    if (ready)
        ready = mapBuffers();
    if (ready) {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (int error = m_node->control(VIDIOC_STREAMON, &type); error != 0)
            ready = std::unexpected(error == EBUSY ? CaptureError::deviceBusy : CaptureError::ioFailed);
    }
    if (ready) {
        m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_wakeFd < 0)
            ready = std::unexpected(CaptureError::ioFailed);
    }
    if (!ready) {
        releaseBuffers();
        return ready;
    }
    m_streaming = true;
    m_reader = std::thread([this, onFrame = std::move(onFrame), onEnd = std::move(onEnd)]() mutable {
        readLoop(std::move(onFrame), std::move(onEnd));
    });
    return {};
}

void V4l2CameraStream::readLoop(FrameHandler onFrame, EndHandler onEnd)
{
    pollfd fds[2] = {{m_node->fileDescriptor(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            onEnd(CaptureError::ioFailed);
            return;
        }
        if (fds[1].revents)
            return;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            onEnd(CaptureError::deviceGone);
            return;
        }
        v4l2_buffer buffer {};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (int error = m_node->control(VIDIOC_DQBUF, &buffer); error != 0) {
            if (error == EAGAIN)
                continue;
            onEnd(error == ENODEV ? CaptureError::deviceGone : CaptureError::ioFailed);
            return;
        }
        if (buffer.index < m_buffers.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
            const bool monotonic
                = (buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK) == V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC;
            RawCameraFrame frame;
            frame.pixelFormatCode = m_format.format.pixelFormatCode;
            frame.width = m_format.format.width;
            frame.height = m_format.format.height;
            frame.bytesPerRow = m_bytesPerRow;
            frame.bytes = {static_cast<const uint8_t*>(m_buffers[buffer.index].address),
                std::min<size_t>(buffer.bytesused, m_buffers[buffer.index].length)};
            frame.captureTimeNanoseconds = monotonic
                ? int64_t(buffer.timestamp.tv_sec) * 1'000'000'000 + int64_t(buffer.timestamp.tv_usec) * 1000
                : monotonicNowNanoseconds();
            frame.sequence = buffer.sequence;
            onFrame(frame);
        }
        if (int error = m_node->control(VIDIOC_QBUF, &buffer); error != 0) {
            onEnd(error == ENODEV ? CaptureError::deviceGone : CaptureError::ioFailed);
            return;
        }
    }
}

void V4l2CameraStream::stop()
{
    if (!m_streaming)
        return;
    m_streaming = false;
    const uint64_t one = 1;
    [[maybe_unused]] auto written = write(m_wakeFd, &one, sizeof one);
    if (m_reader.joinable())
        m_reader.join();
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    m_node->control(VIDIOC_STREAMOFF, &type);
    releaseBuffers();
    close(m_wakeFd);
    m_wakeFd = -1;
}

} // namespace tessaroy::platform
