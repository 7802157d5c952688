/*
 * Runs the V4L2 backend, and the capture hub on top of it, against a scripted machine. A test
 * plugs in scripted cameras, builds the backend on the system, and then drives it with plug,
 * unplug and fill. Signals and frames arrive later and from other threads, so the tests spin the
 * event loop until the expected state is reached before they compare. Pictures carry a drawn frame
 * number, which shows that the right frame came through.
 */
#include "Platform/Capture/v4l2/V4l2CameraBackend.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Time/ManualClock.h"
#include "ScriptedV4l2System.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using platform::CameraCaptureHub;
using platform::CameraPixelFormat;
using test::ScriptedV4l2Camera;
using test::ScriptedV4l2System;

namespace {

// A USB webcam: YUYV at 640x480 up to 30 fps, MJPEG at 1280x720 at 60 and 30 fps.
std::shared_ptr<ScriptedV4l2Camera> webcam()
{
    auto camera = std::make_shared<ScriptedV4l2Camera>();
    camera->canned.card = "USB Camera";
    camera->canned.capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    // Intervals are seconds per frame as fractions, so {1, 30} is 30 fps.
    camera->canned.formats = {
        {V4L2_PIX_FMT_YUYV, {{640, 480, {{1, 30}, {1, 15}}}}},
        {V4L2_PIX_FMT_NV12, {{1280, 720, {{1, 60}, {1, 30}}}}},
    };
    return camera;
}

// An HDMI capture card: multi-planar, NV21 at 1920x1080 up to 60 fps and I420 up to 30.
std::shared_ptr<ScriptedV4l2Camera> captureCard()
{
    auto camera = std::make_shared<ScriptedV4l2Camera>();
    camera->canned.card = "HDMI Capture";
    // Announces only the multi-planar capture type, so buffers and formats travel through the
    // plane arrays of the V4L2 structs.
    camera->canned.capabilities = V4L2_CAP_VIDEO_CAPTURE_MPLANE | V4L2_CAP_STREAMING;
    camera->canned.formats = {
        {V4L2_PIX_FMT_NV21, {{1920, 1080, {{1, 60}, {1001, 60000}, {1, 30}}}}},
        {V4L2_PIX_FMT_YUV420, {{1920, 1080, {{1, 30}, {1, 25}}}}},
    };
    return camera;
}

// Reads the number drawn in the picture back from plane 0. That is the luma plane in NV21 and I420
// alike, so one helper serves both formats.
std::optional<uint32_t> counter(const platform::CameraSampleBuffer& sample)
{
    const auto plane = sample.pixelBuffer->plane(0);
    return platform::FakeCameraPattern::frameNumber(
        plane.data, int32_t(plane.bytesPerRow), sample.pixelBuffer->width(), sample.pixelBuffer->height());
}

// Gives each test its own empty machine. The backend is left to the test, because it matters
// whether cameras are plugged in before or after it is built.
class V4l2CameraBackendTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedV4l2System> system = std::make_shared<ScriptedV4l2System>();
    platform::ManualClock clock {0};
};

TEST_F(V4l2CameraBackendTest, IdenticalCamerasWithoutSerialNumbersStayApart)
{
    auto left = webcam(), right = webcam();
    // Not announced: both cameras are there before the backend exists, so no added events wait for
    // it.
    system->plug("/dev/video0", ScriptedV4l2System::usbIdentity("1", "video0"), left, false);
    system->plug("/dev/video2", ScriptedV4l2System::usbIdentity("2", "video2"), right, false);
    platform::V4l2CameraBackend backend(system);
    const auto cameras = backend.cameras();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_NE(cameras[0].uniqueId, cameras[1].uniqueId);
    // The by-id names are equal here, so the id has to come from the by-path link, which contains
    // the port.
    EXPECT_EQ(cameras[0].uniqueId, "pci-0000:00:14.0-usb-0:1:1.0-video-index0");

    // Unplugging one ends only its own stream and names only it.
    CameraCaptureHub hub(backend, clock);
    auto leftFrames = std::make_shared<CameraCaptureHub::FrameChannel>();
    auto rightFrames = std::make_shared<CameraCaptureHub::FrameChannel>();
    auto leftAttachment = hub.attach(cameras[0].uniqueId, leftFrames);
    auto rightAttachment = hub.attach(cameras[1].uniqueId, rightFrames);
    ASSERT_TRUE(leftAttachment && rightAttachment);
    std::vector<std::string> disconnected;
    // Connected before the unplug, so that the signal cannot be missed.
    QObject::connect(&backend, &platform::CameraBackend::cameraDisconnected,
        [&](const std::string& uniqueId) { disconnected.push_back(uniqueId); });
    system->unplug("/dev/video0");
    // The removed event and the ENODEV of the reader take separate ways and may arrive in either
    // order, so the test waits for both.
    ASSERT_TRUE(test::spinUntil([&] { return !disconnected.empty() && leftFrames->isFinished(); }));
    EXPECT_EQ(disconnected, std::vector<std::string> {cameras[0].uniqueId});
    EXPECT_EQ(leftAttachment->endReason(), platform::CaptureError::deviceGone);
    EXPECT_FALSE(rightFrames->isFinished());
    EXPECT_TRUE(hub.isOpen(cameras[1].uniqueId));

    // With serial numbers, the maker's id follows the camera from port to port.
    system->plug("/dev/video4", ScriptedV4l2System::usbIdentity("3", "video4", "A1B2"), webcam(), false);
    // Found by listing alone, since the plug was not announced. The port does not appear in the
    // id.
    EXPECT_EQ(backend.cameras().back().uniqueId, "usb-Generic_USB_Camera_A1B2-video-index0");
}

TEST_F(V4l2CameraBackendTest, PluggedCamerasAreProbedOffTheMainThreadAndAnnouncedInOrder)
{
    // Built while no camera is there, so both cameras can only come in through the monitor.
    platform::V4l2CameraBackend backend(system);
    ASSERT_TRUE(backend.isMonitoring());
    std::vector<std::string> events;
    std::vector<platform::CameraDeviceDescription> connected;
    // Both signals write to one list, with + and - in front, so their order relative to each other
    // can be compared too.
    QObject::connect(&backend, &platform::CameraBackend::cameraConnected, [&](const auto& camera) {
        events.push_back("+" + camera.uniqueId);
        connected.push_back(camera);
    });
    QObject::connect(&backend, &platform::CameraBackend::cameraDisconnected,
        [&](const std::string& uniqueId) { events.push_back("-" + uniqueId); });

    auto card = captureCard();
    system->plug("/dev/video0", ScriptedV4l2System::usbIdentity("1", "video0", "C0"), card);
    system->plug("/dev/video2", ScriptedV4l2System::usbIdentity("2", "video2", "W1"), webcam());
    // Waits until both are announced before the unplug, so the removal concerns a camera already
    // reported as connected.
    ASSERT_TRUE(test::spinUntil([&] { return events.size() == 2; }));
    system->unplug("/dev/video2");
    ASSERT_TRUE(test::spinUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events,
        (std::vector<std::string> {"+usb-Generic_USB_Camera_C0-video-index0",
            "+usb-Generic_USB_Camera_W1-video-index0", "-usb-Generic_USB_Camera_W1-video-index0"}));
    // An empty list would pass this loop; the formats checked below show that the card was in fact
    // probed.
    for (const auto thread : card->probingThreads())
        EXPECT_NE(thread, std::this_thread::get_id());

    // The multi-planar card lists its formats and its rates above 30 fps.
    ASSERT_EQ(connected[0].formats.size(), 2u);
    EXPECT_EQ(connected[0].formats[0].pixelFormatCode, CameraPixelFormat::nv21);
    EXPECT_EQ(connected[0].formats[1].pixelFormatCode, CameraPixelFormat::i420);
    // The second interval is 1001/60000 s, about 59.94 fps. It must come through as the exact
    // fraction, not rounded to 60.
    EXPECT_DOUBLE_EQ(connected[0].formats[0].frameRateRanges[1].maxFrameRate, 60000.0 / 1001);
}

TEST_F(V4l2CameraBackendTest, AMonitorThatCannotStartIsLogged)
{
    // Set before the backend is built, as is the log capture, because the failure is already
    // expected right after construction.
    system->monitorFailure = "udev monitor refused: Permission denied";
    platform::LogCapture log;
    platform::V4l2CameraBackend backend(system);
    EXPECT_FALSE(backend.isMonitoring());
    EXPECT_TRUE(log.contains(u"udev monitor refused: Permission denied"));
}

TEST_F(V4l2CameraBackendTest, ConfiguringReportsTheDriversAnswerAndRestartsARunningStream)
{
    auto card = captureCard();
    system->plug("/dev/video0", ScriptedV4l2System::usbIdentity("1", "video0", "C0"), card, false);
    platform::V4l2CameraBackend backend(system);
    const std::string id = backend.cameras().front().uniqueId;
    CameraCaptureHub hub(backend, clock);
    auto frames = std::make_shared<CameraCaptureHub::FrameChannel>();
    auto attachment = hub.attach(id, frames);
    ASSERT_TRUE(attachment);
    const auto nv21 = platform::FakeCameraPattern::encoded(CameraPixelFormat::nv21, 1920, 1080, 7);
    // fill() returns false until the camera streams with a buffer queued, so it is tried again.
    // The first success ends the loop, and exactly one frame is sent.
    ASSERT_TRUE(test::spinUntil([&] { return card->fill(nv21); }));
    ASSERT_TRUE(test::spinUntil([&] { return frames->size() == 1; }));
    EXPECT_EQ(counter(*frames->tryReceive()), 7u);

    // 60 fps in NV21 is what the driver agrees to.
    auto active = hub.configure(id, {std::nullopt, platform::CameraFormatDescription::FrameInterval {1, 60}});
    ASSERT_TRUE(active);
    // The scripted driver still grants whatever interval it is asked for.
    EXPECT_EQ(active->frameInterval, (platform::CameraFormatDescription::FrameInterval {1, 60}));
    // Now the driver falls back to I420 at 50 fps at most, and that is what is reported.
    card->setInterval = [](v4l2_fract asked) {
        // Compares rates without dividing: for 1/60, 60 > 50 * 1 holds and the answer is 1/50; for
        // 1/30, 30 > 50 does not, and it is granted as asked.
        return asked.denominator > 50 * asked.numerator ? v4l2_fract {1, 50} : asked;
    };
    card->adjustFormat = [](uint32_t& fourcc, uint32_t&, uint32_t&) { fourcc = V4L2_PIX_FMT_YUV420; };
    // Drops the calls of the first setup, so that the front of the list is the first call of the
    // coming change.
    card->clearCalls();
    active = hub.configure(
        id, {std::pair(1920, 1080), platform::CameraFormatDescription::FrameInterval {1, 60}});
    ASSERT_TRUE(active);
    EXPECT_EQ(active->format.pixelFormatCode, CameraPixelFormat::i420);
    EXPECT_EQ(active->frameInterval, (platform::CameraFormatDescription::FrameInterval {1, 50}));
    const auto calls = card->calls();
    ASSERT_FALSE(calls.empty());
    // The stream has to stop first, because the camera refuses S_FMT and REQBUFS with EBUSY while
    // it runs. It starts again last, when format and buffers are in place.
    EXPECT_EQ(calls.front(), "STREAMOFF");
    EXPECT_EQ(calls.back(), "STREAMON");

    // The consumer's channel runs on, now with pictures of the new format.
    EXPECT_FALSE(frames->isFinished());
    // Numbered 8 so that a leftover picture of the first stream, numbered 7, could not pass for
    // it.
    const auto i420 = platform::FakeCameraPattern::encoded(CameraPixelFormat::i420, 1920, 1080, 8);
    ASSERT_TRUE(test::spinUntil([&] { return card->fill(i420); }));
    ASSERT_TRUE(test::spinUntil([&] { return frames->size() == 1; }));
    EXPECT_EQ(counter(*frames->tryReceive()), 8u);
    // Covers the frames on both sides of the format change.
    EXPECT_EQ(hub.corruptFrameCount(id), 0u);
}

} // namespace
