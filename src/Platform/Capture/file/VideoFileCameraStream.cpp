/*
 * Plays a video file on a thread of its own as if it were a camera. The thread opens the file,
 * then decodes and packs each picture, sleeps until it is due and calls the frame handler. stop()
 * sets a flag under the mutex, wakes that sleep and joins the thread. The end handler is called
 * when opening, decoding or the picture's layout fails; a stop noticed in the sleep ends the
 * thread without it.
 */
#include "Platform/Capture/file/VideoFileCameraStream.h"

#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/file/LoopingVideoReader.h"

#include <chrono>
#include <cstring>
#include <vector>

#include <pthread.h>

namespace tessaroy::platform {

namespace {

// The picture's two planes one after the other with one even stride, as an NV12 camera delivers
// them; empty for a picture that is not 8-bit NV12.
std::vector<uint8_t> packedNV12(const PixelBuffer& picture, int32_t stride)
{
    if (picture.planeCount() != 2 || picture.hasSixteenBitSamples())
        return {};
    std::vector<uint8_t> bytes;
    for (int index = 0; index < 2; ++index) {
        const auto plane = picture.plane(index);
        const std::size_t rowBytes = std::size_t(plane.width) * std::size_t(plane.bytesPerElement);
        for (int row = 0; row < plane.height; ++row) {
            // resize() zeroes the bytes it adds, so a row shorter than the stride ends in zeros: a
            // luma row 5 pixels wide with a stride of 6 is 5 samples and one zero.
            const auto start = bytes.size();
            bytes.resize(start + std::size_t(stride));
            std::memcpy(bytes.data() + start, plane.data + std::size_t(row) * plane.bytesPerRow, rowBytes);
        }
    }
    return bytes;
}

} // namespace

VideoFileCameraStream::VideoFileCameraStream(std::string path)
    : m_path(std::move(path))
{
}

VideoFileCameraStream::~VideoFileCameraStream()
{
    stop();
}

std::expected<void, CaptureError> VideoFileCameraStream::start(FrameHandler onFrame, EndHandler onEnd)
{
    // A thread that ended by itself is still joinable, so a new start is refused until stop() has
    // joined it.
    if (m_thread.joinable())
        return std::unexpected(CaptureError::deviceBusy);
    // Reset before the new thread exists. A flag left over from an earlier stop would end playback
    // at the first wait.
    m_stopping = false;
    m_thread = std::thread([this, onFrame = std::move(onFrame), onEnd = std::move(onEnd)]() mutable {
        play(std::move(onFrame), std::move(onEnd));
    });
    pthread_setname_np(m_thread.native_handle(), "camera.file");
    return {};
}

void VideoFileCameraStream::stop()
{
    {
        // The flag changes under the mutex that the waiting thread checks it with, so the wake-up
        // cannot fall between its check and its sleep.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Joining waits out a handler that is still running, so none runs once this returns. The
    // handlers themselves run on that thread and must not call stop().
    if (m_thread.joinable())
        m_thread.join();
}

void VideoFileCameraStream::play(FrameHandler onFrame, EndHandler onEnd)
{
    auto reader = LoopingVideoReader::open(m_path);
    if (!reader) {
        onEnd(CaptureError::ioFailed);
        return;
    }
    // At 25 frames per second this is 40,000,000 ns.
    const auto interval = std::chrono::nanoseconds(std::int64_t(1e9 / (*reader)->framesPerSecond()));
    auto due = std::chrono::steady_clock::now();
    for (std::uint64_t sequence = 0;; ++sequence) {
        auto picture = (*reader)->next();
        if (!picture) {
            onEnd(CaptureError::ioFailed);
            return;
        }
        const PixelBuffer& buffer = *picture->buffer;
        // Rounds an odd width up, since a chroma row holds whole pairs of bytes: 641 gives 642,
        // 640 stays 640.
        const int32_t stride = (buffer.width() + 1) & ~1;
        const auto bytes = packedNV12(buffer, stride);
        if (bytes.empty()) {
            onEnd(CaptureError::unsupportedFormat);
            return;
        }
        {
            std::unique_lock lock(m_mutex);
            // The flag is checked even when the due time has already passed, so a late stream
            // still notices a stop before each frame. The lock is gone before the handler runs.
            if (m_wake.wait_until(lock, due, [this] { return m_stopping; }))
                return;
        }
        // Counted from the planned time and not from now, so small delays do not add up. After a
        // long hold-up the late pictures follow without a pause until the plan is caught up.
        due += interval;
        RawCameraFrame frame;
        frame.pixelFormatCode = CameraPixelFormat::nv12VideoRange;
        frame.width = buffer.width();
        frame.height = buffer.height();
        frame.bytesPerRow = stride;
        frame.bytes = bytes;
        frame.captureTimeNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
                                           .count();
        frame.sequence = sequence;
        onFrame(frame);
    }
}

} // namespace tessaroy::platform
