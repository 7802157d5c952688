// The recording bridge: camera pictures reach the configured recorder stamped with their capture
// host time, none without a recorder; `stop` ends the camera task, finishes its stream and leaves
// the bridge idle, also when it was never configured.
#include "Recording/ProgramRecordingBridge.h"
#include "Recording/RecordingFixture.h"

#include "Platform/Gfx/PixelBufferPool.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy;
using recording::ProgramRecordingBridge;

namespace {

// The pool is made on the first call and shared by later ones, so each sample costs just one
// buffer. The same host time goes in twice, as a media time in nanoseconds and as a plain count:
// 1'000'000'000 stands for one second in both.
platform::CameraSampleBuffer cameraSample(std::int64_t hostNanoseconds)
{
    static const auto pool = *platform::PixelBufferPool::make(platform::PixelBufferFormat::bgra8, 320, 180);
    return {
        *pool->makePixelBuffer(), platform::MediaTime(hostNanoseconds, 1'000'000'000), hostNanoseconds, 0};
}

} // namespace

TEST(ProgramRecordingBridgeTest, PollsAtTheTargetRateRaisedToOnceASecond)
{
    struct Case {
        double fps;
        std::int64_t nanoseconds;
    };
    // The interval is a second divided by the rate, cut to whole nanoseconds: 60 gives 16'666'666.
    // A rate of 0.5 would give two seconds and zero has no interval at all, so rates below one are
    // treated as one.
    for (const Case& each : {Case {60.0, 16'666'666}, Case {30.0, 33'333'333}, Case {0.5, 1'000'000'000},
             Case {0.0, 1'000'000'000}, Case {-5.0, 1'000'000'000}}) {
        SCOPED_TRACE(each.fps);
        EXPECT_EQ(ProgramRecordingBridge::pollingInterval(each.fps).count(), each.nanoseconds);
    }
}

TEST(ProgramRecordingBridgeTest, StopLeavesANeverConfiguredBridgeIdle)
{
    platform::ManualClock clock;
    ProgramRecordingBridge bridge(clock);
    EXPECT_TRUE(bridge.isIdle());
    bridge.stop();
    EXPECT_TRUE(bridge.isIdle());
}

TEST(ProgramRecordingBridgeTest, ForwardsCameraPicturesToTheRecorderUntilStopped)
{
    QTemporaryDir folder;
    recording::ProgramRecorder recorder;
    ASSERT_TRUE(
        recorder.start(folder.filePath(QStringLiteral("bridge.mov")), recording::RecordingContainer::mov));
    platform::ManualClock clock;
    ProgramRecordingBridge bridge(clock);
    const auto stream = std::make_shared<ProgramRecordingBridge::CameraStream>();
    bridge.useCameraStream(stream);
    EXPECT_FALSE(bridge.isIdle());
    // No recorder yet: dropped.
    stream->send(cameraSample(1'000'000'000));
    // This wait must come before `configure`: a picture still queued by then could reach the
    // recorder and make the count four instead of three.
    ASSERT_TRUE(test::spinUntil([&] { return bridge.droppedCameraFrames() == 1; }));
    bridge.configure(recorder, nullptr);
    // The stamps run 1'033'333'333, 1'066'666'666 and 1'099'999'999, so each is later than the one
    // before.
    for (int index = 1; index <= 3; ++index)
        stream->send(cameraSample(1'000'000'000 + index * 33'333'333));
    ASSERT_TRUE(test::spinUntil([&] { return recorder.statistics().totalVideoFramesReceived == 3; }));

    bridge.stop();
    EXPECT_TRUE(bridge.isIdle());
    EXPECT_TRUE(stream->isFinished());
    // Stopping the bridge does not finalise the recording, so the recorder is stopped separately
    // before its file is read.
    const auto outcome = test::stopAndWait(recorder);
    ASSERT_TRUE(outcome);
    const test::MovieFacts facts = test::readMovie(outcome->path);
    EXPECT_EQ(facts.width, 320);
    EXPECT_EQ(facts.videoFrames, 3);
    EXPECT_EQ(recorder.statistics().totalVideoFramesReceived, 3u);
}
