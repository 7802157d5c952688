// The gated texture entry to the recorder: nothing passes the closed gate; through the open one a
// texture reaches the recorder at its own size and with its own timestamp, and sound passes even
// without a converter.
#include "Recording/SimpleRecordingSink.h"
#include "Recording/RecordingFixture.h"

#include "Support/EventLoop.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy;
using recording::SimpleRecordingSink;

namespace {

struct SinkRig {
    SinkRig()
    {
        EXPECT_TRUE(
            recorder.start(folder.filePath(QStringLiteral("sink.mov")), recording::RecordingContainer::mov));
    }
    std::uint64_t pictures() const { return recorder.statistics().totalVideoFramesReceived; }
    std::uint64_t sounds() const { return recorder.statistics().totalAudioFramesReceived; }

    QTemporaryDir folder;
    recording::ProgramRecorder recorder;
};

} // namespace

TEST(SimpleRecordingSinkTest, PassesNothingUntilActivatedAndNothingOnceDeactivated)
{
    SinkRig rig;
    SimpleRecordingSink sink(rig.recorder, platform::Device::systemDefault());
    ASSERT_TRUE(sink.hasConverter());
    const auto offer = [&](std::int64_t at) {
        sink.appendAudio(test::toneBlock(at, 0));
        sink.appendVideoTexture(test::programPicture(320, 180, 1), platform::MediaTime(at, 1'000'000'000));
    };
    offer(1'000'000'000);
    sink.setActive(true);
    offer(2'000'000'000);
    ASSERT_TRUE(test::spinUntil([&] { return rig.pictures() == 1 && rig.sounds() == 1; }));
    sink.setActive(false);
    EXPECT_EQ(sink.runningConversions(), 0u);
    offer(3'000'000'000);
    test::spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(rig.pictures(), 1u);
    EXPECT_EQ(rig.sounds(), 1u);
}

TEST(SimpleRecordingSinkTest, RecordsATextureAtItsOwnSizeFromItsTimestamp)
{
    SinkRig rig;
    {
        SimpleRecordingSink sink(rig.recorder, platform::Device::systemDefault());
        sink.setActive(true);
        // Thirty pictures at 30 fps, one at a time, so their order is that of their times.
        for (int index = 0; index < 30; ++index) {
            const std::int64_t at = 5'000'000'000 + std::int64_t(index) * 33'333'333;
            sink.appendVideoTexture(
                test::programPicture(1280, 720, std::uint8_t(index)), platform::MediaTime(at, 1'000'000'000));
            ASSERT_TRUE(test::spinUntil([&] { return rig.pictures() == std::uint64_t(index + 1); }));
        }
        ASSERT_TRUE(test::spinUntil([&] { return sink.runningConversions() == 0; }));
    }
    const auto outcome = test::stopAndWait(rig.recorder);
    ASSERT_TRUE(outcome) << int(outcome.error());
    const test::MovieFacts facts = test::readMovie(outcome->path);
    EXPECT_EQ(facts.width, 1280);
    EXPECT_EQ(facts.height, 720);
    EXPECT_EQ(facts.videoFrames, 30);
    // The file's time begins at the first timestamp: 30 pictures make one second.
    EXPECT_NEAR(facts.videoDuration, 1.0, 0.05);
}

TEST(SimpleRecordingSinkTest, WithoutAConverterRefusesPicturesAndStillPassesSound)
{
    SinkRig rig;
    SimpleRecordingSink sink(rig.recorder, nullptr);
    EXPECT_FALSE(sink.hasConverter());
    sink.setActive(true);
    sink.appendVideoTexture(test::programPicture(320, 180, 1), platform::MediaTime(1, 1));
    sink.appendAudio(test::toneBlock(1'000'000'000, 0));
    ASSERT_TRUE(test::spinUntil([&] { return rig.sounds() == 1; }));
    EXPECT_EQ(rig.pictures(), 0u);
    EXPECT_EQ(sink.runningConversions(), 0u);
}
