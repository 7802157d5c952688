/*
 * Checks capture sessions that share fake cameras through a hub. Sessions on one camera use a
 * single open device, yet each has a stream of its own, which ends at stop, at the next start, or
 * when the session, the camera or the hub goes away. Coroutines are run to their end with
 * QCoro::waitFor and frames are delivered on command, so the frame numbers can be compared
 * exactly.
 */
#include "Devices/CameraCaptureSession.h"
#include "DeviceTestRig.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::devices;

namespace {

// Reads the number in the fake camera's pattern from the first plane, so that a test can tell
// which frame it received.
std::optional<uint32_t> frameNumber(const platform::CameraSampleBuffer& sample)
{
    const auto plane = sample.pixelBuffer->plane(0);
    return platform::FakeCameraPattern::frameNumber(
        plane.data, int32_t(plane.bytesPerRow), sample.pixelBuffer->width(), sample.pixelBuffer->height());
}

class CameraCaptureSessionTest : public ::testing::Test {
protected:
    CameraCaptureSessionTest() { rig.addCamera("cam-a", false); }

    std::unique_ptr<CameraCaptureSession> started(const std::string& id = "cam-a")
    {
        auto session = std::make_unique<CameraCaptureSession>(rig.hub);
        // An ASSERT cannot be used in a function that returns a value, so a failed start is
        // reported here and the session is returned all the same.
        EXPECT_TRUE(QCoro::waitFor(session->start(id)));
        return session;
    }

    test::DeviceTestRig rig;
};

TEST_F(CameraCaptureSessionTest, SessionsStartAndStopIndependentlyOnOneCamera)
{
    auto first = started();
    auto second = started();
    auto third = started();
    auto a = QCoro::waitFor(first->sampleBuffers());
    auto b = QCoro::waitFor(second->sampleBuffers());
    auto c = QCoro::waitFor(third->sampleBuffers());
    EXPECT_EQ(a, QCoro::waitFor(first->sampleBuffers())) << "the same stream until stop or start";
    EXPECT_EQ(rig.cameras.openCount("cam-a"), 1);

    rig.cameras.deliverFrames("cam-a", 1);
    for (auto* stream : {a.get(), b.get(), c.get()})
        EXPECT_EQ(frameNumber(*stream->tryReceive()), 0u);

    QCoro::waitFor(second->stop());
    EXPECT_TRUE(b->isFinished());
    // Frame 0 was read above, so these are frames 1, 2 and 3, of which a stream keeps the last.
    rig.cameras.deliverFrames("cam-a", 3);
    // Newest only, and in order: a slow reader gets the latest frame.
    EXPECT_EQ(frameNumber(*a->tryReceive()), 3u);
    EXPECT_EQ(frameNumber(*c->tryReceive()), 3u);
    // Stopping a stopped session must complete and leave the other two alone.
    QCoro::waitFor(second->stop());

    // Dropping a running session stops it and ends its stream.
    first.reset();
    EXPECT_TRUE(a->isFinished());
    // The third session still uses the camera; the hub closes it when the last one leaves.
    EXPECT_TRUE(rig.hub.isOpen("cam-a"));
    third.reset();
    EXPECT_TRUE(c->isFinished());
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
}

TEST_F(CameraCaptureSessionTest, StartEndsThePreviousStream)
{
    CameraCaptureSession session(rig.hub);
    // A session hands out a stream even before it is started, but start ends that one, so a reader
    // has to ask again afterwards.
    auto waiting = QCoro::waitFor(session.sampleBuffers());
    ASSERT_TRUE(QCoro::waitFor(session.start("cam-a")));
    EXPECT_TRUE(waiting->isFinished());
    auto running = QCoro::waitFor(session.sampleBuffers());
    EXPECT_NE(running, waiting);

    // Ids are matched by case, so this camera is not found. The failed start has still ended the
    // running stream and released cam-a.
    const auto missing = QCoro::waitFor(session.start("CAM-A"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().localizedDescription(), "Camera not found");
    EXPECT_TRUE(running->isFinished());
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));

    rig.cameras.setOpenFailure("cam-a", platform::CaptureError::deviceBusy);
    EXPECT_EQ(
        QCoro::waitFor(session.start("cam-a")).error(), DeviceError {platform::CaptureError::deviceBusy});

    // After failed starts the session still gives out an open, empty stream.
    auto afterStop = QCoro::waitFor(session.sampleBuffers());
    EXPECT_FALSE(afterStop->isFinished());
    EXPECT_EQ(afterStop->size(), 0u);
}

TEST_F(CameraCaptureSessionTest, VanishingCameraEndsTheStream)
{
    auto session = started();
    auto stream = QCoro::waitFor(session->sampleBuffers());
    rig.cameras.removeCamera("cam-a");
    EXPECT_TRUE(stream->isFinished());
    QCoro::waitFor(session->stop());
}

TEST_F(CameraCaptureSessionTest, ASessionThatOutlivesItsHubFindsTheCameraGone)
{
    auto hub = std::make_unique<platform::CameraCaptureHub>(rig.cameras, rig.clock);
    CameraCaptureSession session(*hub);
    ASSERT_TRUE(QCoro::waitFor(session.start("cam-a")));
    auto stream = QCoro::waitFor(session.sampleBuffers());
    // The session was built on a reference to this hub, so from here on it has to know that the
    // hub is gone.
    hub.reset();
    EXPECT_TRUE(stream->isFinished());
    // A start left over from the hub's owner, as when a test ends while a camera opens.
    const auto late = QCoro::waitFor(session.start("cam-a"));
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error(), DeviceError {platform::CaptureError::deviceGone});
}

} // namespace
