/*
 * Runs format negotiation and the camera stream against a scripted camera that logs the driver
 * calls made on it, so that their order can be compared as well as the results. A stream test
 * opens the camera and starts the stream with handlers made by Received. Where frames or an end
 * are expected, it then steers the camera from its own thread and waits until a handler has
 * recorded them. Handlers and test share Received under its mutex.
 */
#include "Platform/Capture/v4l2/V4l2CameraStream.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/v4l2/V4l2FormatNegotiation.h"
#include "ScriptedV4l2Camera.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

using namespace tessaroy;
using platform::CameraActiveFormat;
using platform::CameraPixelFormat;
using platform::CaptureError;
using platform::RawCameraFrame;

namespace {

// The interval is the time per frame as a fraction of a second, so a rate of 60 becomes 1/60.
CameraActiveFormat yuyv(int32_t width, int32_t height, uint32_t rate = 30)
{
    CameraActiveFormat format;
    format.format.pixelFormatCode = CameraPixelFormat::yuyv;
    format.format.width = width;
    format.format.height = height;
    format.frameInterval = {1, rate};
    return format;
}

// What the frame and end handlers saw, read from the test's thread.
struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<RawCameraFrame> frames;
    // Copied inside the handler, index for index with frames, so a later comparison does not
    // depend on what the stream's buffers hold by then.
    std::vector<std::vector<uint8_t>> bytes;
    std::optional<CaptureError> end;
    // The camera's log as it stood when the end handler ran. Looking at the log later could not
    // tell which calls came before the report.
    std::vector<std::string> callsAtEnd;

    platform::CameraStream::FrameHandler onFrame()
    {
        return [this](const RawCameraFrame& frame) {
            std::lock_guard lock(mutex);
            frames.push_back(frame);
            bytes.emplace_back(frame.bytes.begin(), frame.bytes.end());
            changed.notify_all();
        };
    }
    // The handler keeps plain references to this object and to the camera, so both have to live
    // until the stream no longer calls it.
    platform::CameraStream::EndHandler onEnd(test::ScriptedV4l2Camera& camera)
    {
        return [this, &camera](CaptureError error) {
            std::lock_guard lock(mutex);
            end = error;
            callsAtEnd = camera.calls();
            changed.notify_all();
        };
    }
    // Runs done with the mutex held, so done may read the fields directly but must not lock the
    // mutex itself. It is tested at the start and again after each notification, and false comes
    // back if it still fails after five seconds.
    bool waitFor(std::function<bool()> done)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), done);
    }
};

} // namespace

TEST(V4l2FormatNegotiation, ReportsWhatTheDriverSetNotWhatWasAsked)
{
    struct Case {
        const char* name;
        std::function<void(uint32_t&, uint32_t&, uint32_t&)> adjust;
        // Empty stands for a driver that does not let the interval be set: the case using it asks
        // for 1/60 and has to report 1/30.
        std::optional<std::function<v4l2_fract(v4l2_fract)>> interval;
        bool multiplanar;
        uint32_t code;
        int32_t width, height;
        v4l2_fract rate;
    };
    const auto keep = [](uint32_t&, uint32_t&, uint32_t&) {};
    const Case cases[] = {
        {"agreed", keep, [](v4l2_fract asked) { return asked; }, false, CameraPixelFormat::yuyv, 1300, 740,
            {1, 60}},
        {"size rounded", [](uint32_t&, uint32_t& w, uint32_t& h) { w = 1280, h = 720; },
            [](v4l2_fract asked) { return asked; }, false, CameraPixelFormat::yuyv, 1280, 720, {1, 60}},
        {"format swapped", [](uint32_t& f, uint32_t&, uint32_t&) { f = V4L2_PIX_FMT_NV12; },
            [](v4l2_fract asked) { return asked; }, false, CameraPixelFormat::nv12VideoRange, 1300, 740,
            {1, 60}},
        {"rate lowered", keep,
            [](v4l2_fract) {
                return v4l2_fract {1, 50};
            },
            false, CameraPixelFormat::yuyv, 1300, 740, {1, 50}},
        {"rate fixed by the driver", keep, std::nullopt, true, CameraPixelFormat::yuyv, 1300, 740, {1, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto camera = std::make_shared<test::ScriptedV4l2Camera>();
        camera->adjustFormat = c.adjust;
        camera->setInterval = c.interval;
        // 1300 pixels of two bytes make 2600 bytes, which 64 does not divide; the next multiple is
        // 2624. A row length worked out from the width alone would fail the checks below.
        camera->rowAlignment = 64;
        auto device = camera->open();
        const auto result
            = platform::V4l2FormatNegotiation::apply(*device, c.multiplanar, yuyv(1300, 740, 60));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->active.format.pixelFormatCode, c.code);
        EXPECT_EQ(result->active.format.width, c.width);
        EXPECT_EQ(result->active.format.height, c.height);
        EXPECT_EQ(result->active.frameInterval,
            (platform::CameraFormatDescription::FrameInterval {c.rate.numerator, c.rate.denominator}));
        EXPECT_EQ(uint32_t(result->bytesPerRow), std::get<3>(camera->format()));
        EXPECT_EQ(result->bytesPerRow % 64, 0);
    }
}

TEST(V4l2CameraStream, QueuesBuffersDeliversFramesAndHandsEveryBufferBack)
{
    for (const bool multiplanar : {false, true}) {
        SCOPED_TRACE(multiplanar ? "multi-planar" : "single-planar");
        auto camera = std::make_shared<test::ScriptedV4l2Camera>();
        camera->rowAlignment = 256;
        platform::V4l2CameraStream stream(camera->open(), yuyv(600, 480, 60), multiplanar);
        Received received;
        ASSERT_TRUE(stream.start(received.onFrame(), received.onEnd(*camera)));
        // The whole log is compared, so an extra call fails too. The format comes before the
        // buffers because it decides how large they must be, and all four are queued before
        // STREAMON so that the first pictures have somewhere to go.
        EXPECT_EQ(camera->calls(),
            (std::vector<std::string> {"S_FMT", "S_PARM", "REQBUFS 4", "QUERYBUF", "QBUF", "QUERYBUF", "QBUF",
                "QUERYBUF", "QBUF", "QUERYBUF", "QBUF", "STREAMON"}));
        EXPECT_EQ(stream.negotiatedFormat().frameInterval.denominator, 60u);

        // More frames than buffers: each buffer must have been queued again.
        // Rows of 1200 bytes padded to 1280.
        const std::vector<uint8_t> picture(size_t(1280) * 480, 0x5a);
        for (int frame = 0; frame < 10; ++frame) {
            // fill changes the camera, yet one picture goes in per round: wait_for stops calling
            // its predicate the first time it returns true.
            ASSERT_TRUE(received.waitFor([&] { return camera->fill(picture); })) << frame;
            ASSERT_TRUE(received.waitFor([&] { return received.frames.size() == size_t(frame + 1); }));
        }
        {
            std::lock_guard lock(received.mutex);
            EXPECT_EQ(received.frames.back().bytesPerRow, 1280);
            // Counting starts at zero, so the tenth frame is number 9.
            EXPECT_EQ(received.frames.back().sequence, 9u);
            EXPECT_EQ(received.bytes.back(), picture);
            EXPECT_EQ(received.frames.back().captureTimeNanoseconds, 9'000'000'000);
        }
        // The last buffer goes back to the driver after its frame was handed over.
        ASSERT_TRUE(test::spinUntil([&] {
            const auto calls = camera->calls();
            // Four buffers queued before STREAMON and one more after each of ten frames make 14.
            // Without the wait the count could still be 13 here.
            return std::count(calls.begin(), calls.end(), "QBUF") == 14;
        }));
        // Cleared only once the last QBUF is logged; otherwise it could turn up in the list
        // compared after the stop.
        camera->clearCalls();
        stream.stop();
        EXPECT_EQ(camera->calls(), (std::vector<std::string> {"STREAMOFF", "REQBUFS 0"}));
        // A stop the owner asked for is not reported as an end.
        EXPECT_FALSE(received.end);
    }
}

TEST(V4l2CameraStream, AFailingDeviceIsStoppedBeforeItsEndIsReported)
{
    const std::pair<int, CaptureError> cases[]
        = {{EIO, CaptureError::ioFailed}, {ENODEV, CaptureError::deviceGone}};
    for (const auto& [error, reported] : cases) {
        SCOPED_TRACE(error);
        auto camera = std::make_shared<test::ScriptedV4l2Camera>();
        platform::V4l2CameraStream stream(camera->open(), yuyv(640, 480));
        Received received;
        ASSERT_TRUE(stream.start(received.onFrame(), received.onEnd(*camera)));
        // Drops the calls made by start, so that callsAtEnd holds only what followed the failure.
        camera->clearCalls();
        camera->failNextDequeue(error);
        ASSERT_TRUE(received.waitFor([&] { return received.end.has_value(); }));
        EXPECT_EQ(*received.end, reported);
        // REQBUFS 0 is not in the list: streaming is off when the end is reported, but the buffers
        // have not been released yet.
        EXPECT_EQ(received.callsAtEnd, (std::vector<std::string> {"DQBUF failed", "STREAMOFF"}));
        EXPECT_FALSE(camera->isStreaming());
        // Received is declared after the stream and so destroyed before it; the stream is stopped
        // while the object its handlers write to still exists.
        stream.stop();
    }
}

TEST(V4l2CameraStream, AFormatTheDriverRefusesStartsNothing)
{
    auto camera = std::make_shared<test::ScriptedV4l2Camera>();
    // The driver falls back to a format nothing here decodes.
    camera->adjustFormat = [](uint32_t& fourcc, uint32_t&, uint32_t&) { fourcc = V4L2_PIX_FMT_H264; };
    platform::V4l2CameraStream stream(camera->open(), yuyv(640, 480));
    Received received;
    const auto started = stream.start(received.onFrame(), received.onEnd(*camera));
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), CaptureError::unsupportedFormat);
    EXPECT_FALSE(camera->isStreaming());
}
