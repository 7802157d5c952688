// A V4L2 camera that answers from a script instead of a driver: capabilities and formats from a
// canned node, a format and rate negotiation the test shapes, memory buffers a test fills frame
// by frame, and failures on command. Every ioctl is recorded by name. Opens of the camera share
// its state, as a driver's file handles do. The script and the reader thread may run at once.
#pragma once

#include "CannedV4l2Node.h"
#include "Platform/Capture/v4l2/V4l2Device.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/eventfd.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace tessaroy::test {

// Buffers go round in a circle: REQBUFS creates them, QBUF puts an index into m_queued, fill()
// moves the front one to m_done with its data, and DQBUF hands it back to the reader. One mutex
// covers that state for the script and for the handles. The two hooks run with it held, so they
// must not call methods that lock the camera. The object has to be owned by a shared_ptr, because
// open() gives each handle a share.
class ScriptedV4l2Camera : public std::enable_shared_from_this<ScriptedV4l2Camera> {
public:
    // Rounds or swaps what was asked, as a driver may.
    std::function<void(uint32_t& fourcc, uint32_t& width, uint32_t& height)> adjustFormat;
    // Bytes a row is padded to.
    uint32_t rowAlignment = 1;
    // The interval S_PARM sets for the one asked; none refuses S_PARM.
    std::optional<std::function<v4l2_fract(v4l2_fract)>> setInterval = [](v4l2_fract asked) { return asked; };
    CannedV4l2Node canned;

    // In semaphore mode a read takes one from the count instead of clearing it, so the descriptor
    // stays readable while further frames wait. Non-blocking mode lets a read of a zero count
    // return at once.
    ScriptedV4l2Camera()
        : m_ready(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE))
    {
    }
    // Handles own a share of the camera, so the descriptor they poll cannot be closed under them.
    ~ScriptedV4l2Camera() { close(m_ready); }

    // One open of the camera.
    class Handle final : public platform::V4l2Device {
    public:
        explicit Handle(std::shared_ptr<ScriptedV4l2Camera> camera)
            : m_camera(std::move(camera))
        {
        }
        int control(unsigned long request, void* argument) override
        {
            return m_camera->control(request, argument);
        }
        int pollDescriptor() const override { return m_camera->m_ready; }
        void* map(size_t length, int64_t offset) override { return m_camera->map(length, offset); }
        // Nothing to release: map() returns a pointer into m_buffers, and that memory belongs to
        // the camera until REQBUFS replaces it.
        void unmap(void*, size_t) override { }

    private:
        std::shared_ptr<ScriptedV4l2Camera> m_camera;
    };

    // Throws std::bad_weak_ptr when the camera is not held by a shared_ptr.
    std::unique_ptr<platform::V4l2Device> open() { return std::make_unique<Handle>(shared_from_this()); }

    // Puts a frame into the next queued buffer; false when none is queued or not streaming.
    bool fill(std::span<const uint8_t> bytes)
    {
        std::lock_guard lock(m_mutex);
        if (!m_streaming || m_queued.empty())
            return false;
        // Oldest first. Once taken, an index cannot be filled again until the reader queues it
        // with another QBUF.
        const uint32_t index = m_queued.front();
        m_queued.pop_front();
        auto& buffer = m_buffers[index];
        // A frame longer than the buffer is cut. A shorter one leaves the buffer's tail as it was,
        // and the reader learns the real length from bytesused.
        const size_t used = std::min(bytes.size(), buffer.size());
        std::copy_n(bytes.begin(), used, buffer.begin());
        // The sequence number runs on across REQBUFS and stream restarts; nothing sets it back to
        // 0.
        m_done.push_back({index, uint32_t(used), m_sequence++});
        signal();
        return true;
    }
    // The next dequeue fails with this errno (ENODEV for an unplugged camera).
    void failNextDequeue(int error)
    {
        std::lock_guard lock(m_mutex);
        // Stays pending until a DQBUF takes it. The signal wakes a polling reader even though no
        // frame is there.
        m_dequeueFailure = error;
        signal();
    }

    std::vector<std::string> calls() const
    {
        // The result is a copy made under the lock, so the reader thread may go on recording while
        // the test looks at it.
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    void clearCalls()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }
    // Threads that asked for the capabilities or the formats.
    std::vector<std::thread::id> probingThreads() const
    {
        std::lock_guard lock(m_mutex);
        return m_probingThreads;
    }
    bool isStreaming() const
    {
        std::lock_guard lock(m_mutex);
        return m_streaming;
    }
    // The format S_FMT set: fourcc, width, height, bytes per row.
    std::tuple<uint32_t, uint32_t, uint32_t, uint32_t> format() const
    {
        std::lock_guard lock(m_mutex);
        return {m_fourcc, m_width, m_height, m_bytesPerRow};
    }

private:
    struct Filled {
        uint32_t index;
        uint32_t bytesUsed;
        uint32_t sequence;
    };
    // Distance between the offsets QUERYBUF gives out, 16 MiB. map() divides by it to get the
    // index back: buffer 2 is at 33554432, and 33554432 / 16777216 = 2. An image must be smaller
    // than this for the ranges not to overlap.
    static constexpr int64_t offsetStep = 1 << 24;

    // For the 4:2:0 formats this is the luma row alone, 8 bits a pixel; imageSize() adds the
    // chroma. An unlisted fourcc counts as 32 bits.
    static uint32_t bitsPerPixel(uint32_t fourcc)
    {
        switch (fourcc) {
        case V4L2_PIX_FMT_YUYV:
        case V4L2_PIX_FMT_UYVY:
            return 16;
        case V4L2_PIX_FMT_NV12:
        case V4L2_PIX_FMT_NV21:
        case V4L2_PIX_FMT_YUV420:
            return 8;
        case V4L2_PIX_FMT_RGB24:
            return 24;
        default:
            return 32;
        }
    }
    static size_t imageSize(uint32_t fourcc, uint32_t bytesPerRow, uint32_t height)
    {
        const bool planar420
            = fourcc == V4L2_PIX_FMT_NV12 || fourcc == V4L2_PIX_FMT_NV21 || fourcc == V4L2_PIX_FMT_YUV420;
        // The 4:2:0 formats need half as much chroma as luma, and get one row on top. 1920x1080
        // without padding gives 1920 * 1080 * 3 / 2 + 1920 = 3112320 bytes.
        return planar420 ? size_t(bytesPerRow) * height * 3 / 2 + bytesPerRow : size_t(bytesPerRow) * height;
    }

    void signal()
    {
        // An eventfd accepts only 8-byte integers and adds the value to its count, here one for
        // each frame or failure.
        const uint64_t one = 1;
        [[maybe_unused]] auto written = write(m_ready, &one, sizeof one);
    }
    void consumeSignal()
    {
        uint64_t value;
        [[maybe_unused]] auto read = ::read(m_ready, &value, sizeof value);
    }
    bool multiplanar(uint32_t type) const { return type == V4L2_BUF_TYPE_VIDEO_CAPTURE_MPLANE; }

    // Gives the buffer whose offset QUERYBUF reported, or null when there is no such buffer or
    // more bytes are asked for than it has.
    void* map(size_t length, int64_t offset)
    {
        std::lock_guard lock(m_mutex);
        const auto index = size_t(offset / offsetStep);
        if (index >= m_buffers.size() || length > m_buffers[index].size())
            return nullptr;
        return m_buffers[index].data();
    }

    // Entry point of the handles. The lock is held for the whole request, so the helpers called
    // from here must not take it again.
    int control(unsigned long request, void* argument)
    {
        std::lock_guard lock(m_mutex);
        switch (request) {
        case VIDIOC_QUERYCAP:
        case VIDIOC_ENUM_FMT:
            // Probing is noted by thread and not in m_calls, which therefore holds only the
            // configuration and streaming requests.
            m_probingThreads.push_back(std::this_thread::get_id());
            return canned.control(request, argument);
        case VIDIOC_ENUM_FRAMESIZES:
        case VIDIOC_ENUM_FRAMEINTERVALS:
            return canned.control(request, argument);
        case VIDIOC_S_FMT:
            return setFormat(*static_cast<v4l2_format*>(argument));
        case VIDIOC_S_PARM:
        case VIDIOC_G_PARM: {
            auto* parameters = static_cast<v4l2_streamparm*>(argument);
            m_calls.push_back(request == VIDIOC_S_PARM ? "S_PARM" : "G_PARM");
            if (request == VIDIOC_S_PARM) {
                if (!setInterval)
                    return EINVAL;
                // The hook decides what is stored, and the answer below reports the stored value:
                // asked for 1/60 with a hook that returns 1/50, the caller reads back 1/50.
                m_interval = (*setInterval)(parameters->parm.capture.timeperframe);
            }
            parameters->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
            parameters->parm.capture.timeperframe = m_interval;
            return 0;
        }
        case VIDIOC_REQBUFS: {
            auto* buffers = static_cast<v4l2_requestbuffers*>(argument);
            m_calls.push_back("REQBUFS " + std::to_string(buffers->count));
            // Buffers cannot be replaced while fill() may still write to them; the stream has to
            // be off first.
            if (m_streaming)
                return EBUSY;
            // The size comes from the last S_FMT, so the format must be set first; without one the
            // buffers are empty. A count of 0 frees them all.
            m_buffers.assign(
                buffers->count, std::vector<uint8_t>(imageSize(m_fourcc, m_bytesPerRow, m_height)));
            // The old indexes refer to buffers that are gone, so both queues are emptied with
            // them.
            m_queued.clear();
            m_done.clear();
            return 0;
        }
        case VIDIOC_QUERYBUF:
        case VIDIOC_QBUF: {
            auto* buffer = static_cast<v4l2_buffer*>(argument);
            m_calls.push_back(request == VIDIOC_QBUF ? "QBUF" : "QUERYBUF");
            // In a multi-planar request `length` is the number of entries in the caller's plane
            // array. At least one is needed, because the answers are written to planes[0].
            if (buffer->index >= m_buffers.size() || (multiplanar(buffer->type) && buffer->length < 1))
                return EINVAL;
            if (request == VIDIOC_QBUF) {
                m_queued.push_back(buffer->index);
                return 0;
            }
            const auto length = uint32_t(m_buffers[buffer->index].size());
            const auto offset = uint32_t(buffer->index * offsetStep);
            if (multiplanar(buffer->type)) {
                buffer->m.planes[0].length = length;
                buffer->m.planes[0].m.mem_offset = offset;
            } else {
                buffer->length = length;
                buffer->m.offset = offset;
            }
            return 0;
        }
        case VIDIOC_DQBUF: {
            auto* buffer = static_cast<v4l2_buffer*>(argument);
            // A failure goes ahead of frames already filled and is reported once: the exchange
            // sets it back to 0, so the following dequeue works again.
            if (m_dequeueFailure) {
                m_calls.push_back("DQBUF failed");
                consumeSignal();
                return std::exchange(m_dequeueFailure, 0);
            }
            // Neither this answer nor a successful dequeue is recorded, so calls() does not depend
            // on how often the reader polled or how many frames came.
            if (m_done.empty())
                return EAGAIN;
            // One count for one frame; the descriptor stays readable as long as more are done.
            consumeSignal();
            const Filled filled = m_done.front();
            m_done.pop_front();
            buffer->index = filled.index;
            buffer->sequence = filled.sequence;
            buffer->flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC;
            // Made-up time, one second a frame: sequence 3 is stamped 3 s whatever the real clock
            // says.
            buffer->timestamp = {long(filled.sequence), 0};
            if (multiplanar(buffer->type)) {
                buffer->m.planes[0].bytesused = filled.bytesUsed;
                buffer->m.planes[0].data_offset = 0;
            } else {
                buffer->bytesused = filled.bytesUsed;
            }
            return 0;
        }
        case VIDIOC_STREAMON:
        case VIDIOC_STREAMOFF:
            m_calls.push_back(request == VIDIOC_STREAMON ? "STREAMON" : "STREAMOFF");
            // fill() checks this flag under the same lock, so no frame is added once STREAMOFF has
            // returned.
            m_streaming = request == VIDIOC_STREAMON;
            return 0;
        default:
            return ENOTTY;
        }
    }

    // Called with the mutex held. Lets the hook change the request, stores the result for REQBUFS
    // and format(), and writes it back into the caller's struct, which is how the caller learns
    // what it really got.
    int setFormat(v4l2_format& format)
    {
        m_calls.push_back("S_FMT");
        // Refused before anything is stored, so the running format stays as it is.
        if (m_streaming)
            return EBUSY;
        const bool planes = multiplanar(format.type);
        uint32_t fourcc = planes ? format.fmt.pix_mp.pixelformat : format.fmt.pix.pixelformat;
        uint32_t width = planes ? format.fmt.pix_mp.width : format.fmt.pix.width;
        uint32_t height = planes ? format.fmt.pix_mp.height : format.fmt.pix.height;
        if (adjustFormat)
            adjustFormat(fourcc, width, height);
        // Bits rounded up to whole bytes: 640 pixels of YUYV are (640 * 16 + 7) / 8 = 1280.
        const uint32_t minimum = (width * bitsPerPixel(fourcc) + 7) / 8;
        // Rounded up to a multiple of the alignment, which must not be 0: 1284 bytes at an
        // alignment of 64 become 21 * 64 = 1344.
        const uint32_t bytesPerRow = (minimum + rowAlignment - 1) / rowAlignment * rowAlignment;
        m_fourcc = fourcc;
        m_width = width;
        m_height = height;
        m_bytesPerRow = bytesPerRow;
        const auto size = uint32_t(imageSize(fourcc, bytesPerRow, height));
        if (planes) {
            format.fmt.pix_mp.pixelformat = fourcc;
            format.fmt.pix_mp.width = width;
            format.fmt.pix_mp.height = height;
            // Luma and chroma lie one after the other in a single plane, which is why the buffer
            // requests deal with planes[0] alone.
            format.fmt.pix_mp.num_planes = 1;
            format.fmt.pix_mp.plane_fmt[0].bytesperline = bytesPerRow;
            format.fmt.pix_mp.plane_fmt[0].sizeimage = size;
        } else {
            format.fmt.pix.pixelformat = fourcc;
            format.fmt.pix.width = width;
            format.fmt.pix.height = height;
            format.fmt.pix.bytesperline = bytesPerRow;
            format.fmt.pix.sizeimage = size;
        }
        return 0;
    }

    mutable std::mutex m_mutex;
    const int m_ready;
    std::vector<std::string> m_calls;
    std::vector<std::thread::id> m_probingThreads;
    std::vector<std::vector<uint8_t>> m_buffers;
    std::deque<uint32_t> m_queued;
    std::deque<Filled> m_done;
    uint32_t m_sequence = 0;
    // 0 means that no failure is pending.
    int m_dequeueFailure = 0;
    bool m_streaming = false;
    uint32_t m_fourcc = 0, m_width = 0, m_height = 0, m_bytesPerRow = 0;
    // What G_PARM reports until an S_PARM changes it: 30 fps.
    v4l2_fract m_interval {1, 30};
};

} // namespace tessaroy::test
