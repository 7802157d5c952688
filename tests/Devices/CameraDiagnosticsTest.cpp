/*
 * Runs the camera diagnostics as coroutines over fake cameras and a manual clock, and compares the
 * lines they print. LogCapture collects the console output and printedInOrder looks for the
 * expected lines in it. Tests that count frames step the clock themselves, others let finish move
 * it. The hub and the fakes are checked too, because a diagnostic must release what it opened and
 * leave a running production streaming.
 */
#include "DeviceTestRig.h"
#include "Devices/CameraDebugHelper.h"
#include "Devices/CameraDiagnosticReport.h"
#include "Devices/CameraSessionDiagnostic.h"
#include "Devices/CameraSessionProbe.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessaroy;
using namespace tessaroy::devices;

namespace {

class CameraDiagnosticsTest : public ::testing::Test {
protected:
    // Runs the loop and moves the manual clock until the diagnostic has finished its waits.
    void finish(QCoro::Task<void>& task)
    {
        // Each turn adds a quarter of a second, so a wait of two seconds takes about eight turns
        // and hardly any real time. A failure here leaves this function alone; the test goes on
        // with its own checks.
        ASSERT_TRUE(test::spinUntil([&] {
            rig.clock.advance(std::chrono::milliseconds(250));
            return task.isReady();
        }));
    }

    // Whether the console lines contain `expected` in this order.
    bool printedInOrder(const std::vector<QString>& expected) const
    {
        // The index of the line still looked for. It moves on at an exact match, and lines in
        // between are passed over: {"A", "C"} against a log of A, B, C ends at 2, the size, and
        // gives true. The same lines in the order C, A stop at 1 and give false.
        size_t next = 0;
        for (const auto& entry : log.entries()) {
            // The bound is tested first: once everything is found, next equals the size and must
            // not be used as an index for the lines that follow.
            if (next < expected.size() && entry.text == expected[next])
                ++next;
        }
        return next == expected.size();
    }

    test::DeviceTestRig rig;
    // Collects from the start of the test. Where a test runs two diagnostics the log holds both,
    // and each printedInOrder call searches from its first line again.
    platform::LogCapture log;
};

// A stream of a camera that another program streams, as V4L2 gives it: the node opened, but
// setting its format fails with EBUSY.
class StreamedElsewhere final : public platform::CameraStream {
public:
    // The handlers are neither kept nor called: a stream that did not start has no frames and no
    // end to report.
    std::expected<void, platform::CaptureError> start(FrameHandler, EndHandler) override
    {
        return std::unexpected(platform::CaptureError::deviceBusy);
    }
    void stop() override { }
};

// The fake cameras, of which the named ones open as cameras another program streams.
class CamerasStreamedElsewhere final : public platform::CameraBackend {
public:
    CamerasStreamedElsewhere(platform::CameraBackend& cameras, std::set<std::string> streamedElsewhere)
        : m_cameras(cameras)
        , m_streamedElsewhere(std::move(streamedElsewhere))
    {
    }
    std::vector<platform::CameraDeviceDescription> cameras() override { return m_cameras.cameras(); }
    std::expected<std::unique_ptr<platform::CameraStream>, platform::CaptureError> open(
        const std::string& uniqueId) override
    {
        // Opening has to succeed here so that the refusal comes from start. A failure of open
        // itself is what setOpenFailure on the fake cameras gives.
        if (m_streamedElsewhere.contains(uniqueId))
            return std::make_unique<StreamedElsewhere>();
        return m_cameras.open(uniqueId);
    }
    std::expected<platform::CameraActiveFormat, platform::CaptureError> configure(
        const std::string& uniqueId, const FormatRequest& request) override
    {
        return m_cameras.configure(uniqueId, request);
    }

private:
    // Not owned: the wrapped cameras must outlive this object.
    platform::CameraBackend& m_cameras;
    std::set<std::string> m_streamedElsewhere;
};

TEST_F(CameraDiagnosticsTest, FullDiagnosticReportsTheFramesItMeasured)
{
    rig.addCamera("cam-a", false);
    CameraSessionDiagnostic diagnostic(rig.cameras, rig.hub, rig.clock);
    auto run = diagnostic.runFullDiagnostic();
    // The test session reads the camera for two seconds of the clock (its one timer); the camera
    // sends two frames in each. Frames replaced by newer ones before they were read count too.
    ASSERT_TRUE(test::spinUntil([&] { return rig.clock.pendingTimerCount() == 1; }));
    // Frames are delivered before each step, while the session still reads. Two frames in each of
    // two steps make the 4 in the report, and the second step ends the session's wait.
    for (int second = 0; second < 2; ++second) {
        ASSERT_EQ(rig.cameras.deliverFrames("cam-a", 2), 2);
        rig.clock.advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(test::spinUntil([&] { return run.isReady(); }));
    EXPECT_TRUE(printedInOrder({
        "🏥 === CAMERA SESSION DIAGNOSTIC ===",
        CameraSessionProbe::deviceAccessLine,
        "   Found 1 devices:",
        "   1. Camera cam-a",
        "      - Unique ID: cam-a",
        "      - Model ID: 1d6b:0102",
        "      - ✅ Can create input",
        "   Using device: Camera cam-a",
        "   ✅ Supports preset: high",
        "   ✅ Supports preset: 352x288",
        "   🎬 Starting session...",
        "   ✅ Added input to session",
        "   ✅ Session is running successfully!",
        "      - Frames received: 4",
        "      - Frame size: 1280x720",
        "      - Frame rate: 30.0 fps",
        "   🛑 Test session stopped",
        "🏥 === DIAGNOSTIC COMPLETE ===",
    }));
    // Nobody else used the camera, so the diagnostic's own session must have closed it.
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
}

// Cancelled while its session reads the camera, the diagnostic lets the camera go without waiting
// out the session's time, measures nothing and says it was cancelled.
TEST_F(CameraDiagnosticsTest, ACancelledDiagnosticStopsItsSessionAtOnce)
{
    rig.addCamera("cam-a", false);
    CameraSessionDiagnostic diagnostic(rig.cameras, rig.hub, rig.clock);
    platform::CancellationSource cancellation;
    auto run = diagnostic.runFullDiagnostic(cancellation.token());
    // Waits until the session holds the camera; cancelling sooner would test an earlier stage of
    // the diagnostic.
    ASSERT_TRUE(test::spinUntil([&] { return rig.hub.isOpen("cam-a"); }));
    ASSERT_EQ(rig.cameras.deliverFrames("cam-a", 2), 2);
    cancellation.cancel();
    // The clock is not moved here, unlike in finish, so the run can become ready just because the
    // cancellation cut its wait short.
    ASSERT_TRUE(test::spinUntil([&] { return run.isReady(); }));
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
    EXPECT_TRUE(printedInOrder({"   🎬 Starting session...", "   ✅ Added input to session",
        "   🛑 Session test cancelled", "   🛑 Test session stopped", "🏥 === DIAGNOSTIC CANCELLED ==="}));
    // Two frames were delivered before the cancellation, so this shows that a cancelled run
    // reports no measurement even when it had frames.
    EXPECT_FALSE(log.contains(u"Frames received"));
    EXPECT_FALSE(log.contains(u"DIAGNOSTIC COMPLETE"));
}

TEST_F(CameraDiagnosticsTest, ACameraThatSendsNothingIsNoSuccess)
{
    rig.addCamera("cam-a", false);
    CameraSessionDiagnostic diagnostic(rig.cameras, rig.hub, rig.clock);
    auto run = diagnostic.runFullDiagnostic();
    // The clock moves but no frame is delivered, so the session's time runs out with nothing
    // received.
    finish(run);
    EXPECT_TRUE(printedInOrder({"   🎬 Starting session...", "   ❌ Session started but no frame arrived",
        "   🛑 Test session stopped"}));
    EXPECT_FALSE(log.contains(u"running successfully"));

    CameraDebugHelper helper(rig.cameras, rig.hub, rig.clock);
    auto capture = helper.testSimpleCameraCapture();
    finish(capture);
    EXPECT_TRUE(
        printedInOrder({"🎬 Starting capture session...", "❌ Capture session started but no frame arrived"}));
    EXPECT_FALSE(log.contains(u"Added video output"));
}

TEST_F(CameraDiagnosticsTest, WithoutCamerasBothSessionTestsStopEarly)
{
    CameraSessionDiagnostic diagnostic(rig.cameras, rig.hub, rig.clock);
    auto run = diagnostic.runFullDiagnostic();
    finish(run);
    EXPECT_TRUE(printedInOrder(
        {"   Found 0 devices:", "❌ No default camera device found", "🏥 === DIAGNOSTIC COMPLETE ==="}));

    CameraDebugHelper helper(rig.cameras, rig.hub, rig.clock);
    auto capture = helper.testSimpleCameraCapture();
    finish(capture);
    // The log still holds the first run's line about the missing default camera. Naming the
    // helper's opening line first makes sure that the match comes from the helper's own output.
    EXPECT_TRUE(printedInOrder({"🎬 Testing simple camera capture...", "❌ No default camera device found"}));
}

TEST_F(CameraDiagnosticsTest, RefusedAndBusyCamerasAreReported)
{
    rig.addCamera("cam-a", false);
    rig.addCamera("cam-b", false);
    CameraDebugHelper helper(rig.cameras, rig.hub, rig.clock);

    // This failure stays set, so the access check further down finds cam-a denied as well.
    rig.cameras.setOpenFailure("cam-a", platform::CaptureError::accessDenied);
    auto refused = helper.testSimpleCameraCapture();
    finish(refused);
    EXPECT_TRUE(printedInOrder(
        {"📹 Using camera: Camera cam-a", "❌ Camera capture test failed: Access to the camera was denied"}));

    // Plays the production: a channel attached straight to the hub keeps cam-b streaming while the
    // helper examines it.
    auto frames = std::make_shared<platform::CameraCaptureHub::FrameChannel>();
    auto production = rig.hub.attach("cam-b", frames);
    ASSERT_TRUE(production);
    auto access = helper.testCameraAccess();
    finish(access);
    // The camera the production streams is ours, not another application's, and is left streaming.
    EXPECT_TRUE(printedInOrder({
        CameraSessionProbe::deviceAccessLine,
        "📱 Found 2 camera devices:",
        "      - Model ID: 1d6b:0102",
        "      - In use: false",
        "      - ❌ Cannot create input: Access to the camera was denied",
        "   2. Camera cam-b",
        "      - In use: false",
        "      - Active format: MJPEG 1280x720, 30.0 fps",
        "      - ✅ Can create input: it joins Tessaroy's running capture",
        "📱 Found 2 video devices via legacy method:",
        "   2. Camera cam-b (ID: cam-b)",
    }));
    EXPECT_FALSE(log.contains(u"another application"));
    // The one attachment is the production's own; the helper has left none behind.
    EXPECT_EQ(rig.hub.attachmentCount("cam-b"), 1);
    EXPECT_TRUE(rig.cameras.isStreaming("cam-b"));
}

// A camera a production of ours streams: the full diagnostic says so, joins that capture and
// leaves it running; the window that listens gets every line the console got, in order.
TEST_F(CameraDiagnosticsTest, TheFullDiagnosticNamesTessaroyWhenItHoldsTheCamera)
{
    rig.addCamera("cam-a", false);
    auto frames = std::make_shared<platform::CameraCaptureHub::FrameChannel>();
    auto production = rig.hub.attach("cam-a", frames);
    ASSERT_TRUE(production);
    // Declared before the diagnostic, whose report callback writes into it by reference.
    std::vector<QString> shown;
    CameraSessionDiagnostic diagnostic(rig.cameras, rig.hub, rig.clock,
        CameraDiagnosticReport(
            [&](const std::string& line) { shown.push_back(QString::fromStdString(line)); }));
    auto run = diagnostic.runFullDiagnostic();
    finish(run);
    EXPECT_TRUE(printedInOrder({
        "      - ✅ Can create input: it joins Tessaroy's running capture",
        "   🎬 Starting session...",
        "   ✅ Joined Tessaroy's running capture of the camera",
        "🏥 === DIAGNOSTIC COMPLETE ===",
    }));
    EXPECT_FALSE(log.contains(u"another application"));
    // This line belongs to a camera the diagnostic opens itself; for a shared one the line about
    // joining takes its place.
    EXPECT_FALSE(log.contains(u"Added input"));
    EXPECT_EQ(rig.hub.attachmentCount("cam-a"), 1);
    // The window's lines serve as the expected list, so each must be in the console log and in the
    // same order. An empty list would pass too, which is why the last line is checked next.
    EXPECT_TRUE(printedInOrder(shown));
    EXPECT_EQ(shown.back(), QStringLiteral("🏥 === DIAGNOSTIC COMPLETE ==="));
}

TEST_F(CameraDiagnosticsTest, ACameraAnotherProgramStreamsIsInUse)
{
    rig.addCamera("cam-a", false);
    rig.addCamera("cam-b", false);
    CamerasStreamedElsewhere cameras(rig.cameras, {"cam-b"});
    // A hub of its own over the wrapped cameras: rig.hub opens the fakes directly and would not
    // find cam-b busy.
    platform::CameraCaptureHub hub(cameras, rig.clock);
    CameraDebugHelper helper(cameras, hub, rig.clock);
    auto listing = helper.listAvailableCameras();
    finish(listing);
    EXPECT_TRUE(printedInOrder({
        "   1. Camera cam-a",
        "      - In use: false",
        "      - ✅ Can create input",
        "   2. Camera cam-b",
        "      - In use: true",
        "      - ❌ Cannot create input: The camera is in use by another application",
    }));
    // The free camera was only tried: nothing streams it and the production can take it.
    EXPECT_FALSE(rig.cameras.isStreaming("cam-a"));
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
    auto frames = std::make_shared<platform::CameraCaptureHub::FrameChannel>();
    EXPECT_TRUE(rig.hub.attach("cam-a", frames));
}

} // namespace
