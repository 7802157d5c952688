// A recording of a clip alone on program, made by the real recording service on the real production:
// the microphone and every pause and seek of the clip are in the file, and no copy of the clip
// replaces it or goes beside it.
#include "Audio/AudioTestSignals.h"
#include "Platform/Media/MediaFixture.h"
#include "ProductionTestRig.h"
#include "Recording/RecordingFixture.h"

#include "Recording/ProductionRecordingHookup.h"
#include "Recording/RecordingService.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tessaroy;

namespace {

struct FixedChooser final : recording::RecordingFileChooser {
    explicit FixedChooser(QString path)
        : path(std::move(path))
    {
    }
    QCoro::Task<std::optional<QString>> chooseOutputPath(QString, recording::RecordingContainer) override
    {
        co_return path;
    }
    QString path;
};

using ClipRecordingTest = test::MediaProductionTest;

} // namespace

TEST_F(ClipRecordingTest, KeepsTheMicrophoneAndThePausesOfAClipAloneOnProgram)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Recording.mov"));
    platform::ManualClock& clock = rig.devices.clock;
    recording::RecordingService service(
        {clock, clock, clock, std::make_unique<FixedChooser>(path), folder.path()});
    service.setProgramHookup(std::make_unique<recording::ProductionRecordingHookup>(*manager));
    service.updateAvailability(true);

    switcher().loadToProgram(
        production::ContentSource::media(test::mediaFileAt(clip, media::MediaFileType::video)));
    ASSERT_TRUE(playUntil([&] { return bool(switcher().programTexture()); }));
    switcher().playProgram();
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto played = [&] { return switcher().programPlayer.get()->currentTime().seconds(); };

    // A 1 kHz tone at -20 dBFS from the microphone, a block for each step of the clock, stamped on the
    // host clock as a device's are.
    std::int64_t toneFrame = 0;
    const auto playWithMicrophone = [&](const std::function<bool()>& done) {
        return playUntil([&] {
            rig.microphone.deliver(audio::test::floatBuffer(
                1024, 2, 48000.0,
                [&](int frame, int) {
                    return 0.1f
                        * float(
                            std::sin(2.0 * std::numbers::pi * 1000.0 * double(toneFrame + frame) / 48000.0));
                },
                platform::MediaTime(clock.nowNanoseconds(), 1'000'000'000)));
            toneFrame += 1024;
            return done();
        });
    };

    service.startOrStop();
    // The file's time starts at its first picture, which a slow machine's compositor may draw a few
    // steps after the start.
    ASSERT_TRUE(playWithMicrophone([&] {
        return service.isRecording.get() && !service.isBusy()
            && service.recorder().statistics().totalVideoFramesReceived > 0;
    }));
    const std::int64_t startedAt = clock.nowNanoseconds();
    const double startSeconds = played();
    ASSERT_TRUE(playWithMicrophone([&] { return played() > startSeconds + 0.5; }));
    switcher().pauseProgram();
    const std::int64_t pausedAt = clock.nowNanoseconds();
    ASSERT_TRUE(playWithMicrophone([&] { return clock.nowNanoseconds() > pausedAt + 400'000'000; }));
    switcher().seekProgram(0.0);
    switcher().playProgram();
    // Until the seek lands, the clip still reads its old time.
    ASSERT_TRUE(playWithMicrophone([&] { return played() < 0.3; }));
    ASSERT_TRUE(playWithMicrophone([&] { return played() > 0.3 && played() < startSeconds + 0.5; }));
    const double playedRange = played() - startSeconds;
    const double recordedSeconds = double(clock.nowNanoseconds() - startedAt) / 1e9;
    const double playedAtStop = played();
    service.startOrStop();
    ASSERT_TRUE(playWithMicrophone([&] { return !service.isRecording.get() && !service.isBusy(); }));
    EXPECT_FALSE(service.failure.get());
    // The stop paused nothing: the clip played on through it (to its end, here).
    EXPECT_GT(played(), playedAtStop + 0.1);
    // Pictures go on until the program is disconnected, a few steps into the stop.
    const double stoppedSeconds = double(clock.nowNanoseconds() - startedAt) / 1e9;

    const test::MovieFacts facts = test::readMovie(path);
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.videoCodec, "h264");
    EXPECT_EQ(facts.audioCodec, "aac");
    EXPECT_GT(facts.audioPeak, 0.05f) << "the microphone is not in the file";
    // As long as the recording ran, the pause in it, not the range of the clip it played.
    EXPECT_GT(facts.videoDuration, recordedSeconds - 0.3);
    EXPECT_LT(facts.videoDuration, stoppedSeconds + 0.1);
    EXPECT_GT(facts.videoDuration, playedRange + 0.5);
    EXPECT_EQ(facts.decodeErrors, 0);
    EXPECT_FALSE(QFile::exists(recording::RecordingService::clipSegmentPath(path)));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Recording (clip segment).mov"))));
    QCoro::waitFor(manager->cleanup());
}
