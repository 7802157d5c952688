// The production manager's recording hookup: from the connection on, the program compositor's pictures
// and the program sound reach the sink on one host clock, and nothing after the disconnection; a media
// program shown alone gives the range it played.
#include "Audio/AudioTestSignals.h"
#include "Platform/Media/MediaFixture.h"
#include "ProductionTestRig.h"
#include "Support/SaidInOrder.h"
#include "SwitcherRig.h"

#include "Production/CompositedLayer.h"
#include "Production/LayerSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

// Keeps what it is handed so that a test can compare it later. The mutex covers pictureTimes and
// soundPeaks, which a test may read while deliveries still come in; soundBlocks is atomic, so a
// wait can poll it without the lock.
struct NotedSink final : production::RecordingSink {
    void setSourceMode(production::RecordingSourceMode mode) override { modes.push_back(mode); }
    void appendVideo(const production::CompositedFrame& frame) override
    {
        std::lock_guard lock(mutex);
        // A frame without a texture leaves no trace, so pictureCount() speaks only of frames that
        // carry a picture.
        if (frame.texture)
            pictureTimes.push_back(frame.hostTimeNanoseconds);
    }
    void appendAudio(const audio::AudioSampleBuffer& buffer) override
    {
        // The peak runs over the magnitudes of the whole block, channels together: a block of
        // constant 0.25 notes 0.25, an empty one 0. It is worked out before the lock is taken,
        // which then covers only the noting.
        float peak = 0;
        for (const float sample : buffer.interleavedFloats())
            peak = std::max(peak, std::fabs(sample));
        std::lock_guard lock(mutex);
        soundPeaks.push_back(peak);
        ++soundBlocks;
    }
    // The loudest of the last `count` blocks; none yet counts as silent.
    float recentPeak(std::size_t count)
    {
        std::lock_guard lock(mutex);
        float peak = 0;
        // The sizes are unsigned, so a plain subtraction would wrap while fewer than `count`
        // blocks are in. With 3 blocks and a count of 5 the walk starts at 0; with 12 it covers 7
        // to 11.
        for (std::size_t index = soundPeaks.size() > count ? soundPeaks.size() - count : 0;
             index < soundPeaks.size(); ++index)
            peak = std::max(peak, soundPeaks[index]);
        return peak;
    }
    std::size_t pictureCount()
    {
        std::lock_guard lock(mutex);
        return pictureTimes.size();
    }

    std::vector<production::RecordingSourceMode> modes;
    std::mutex mutex;
    std::vector<std::int64_t> pictureTimes;
    std::vector<float> soundPeaks;
    std::atomic<int> soundBlocks = 0;
};

using RecordingHookupTest = test::TwoCameraProductionTest;
using RecordingHookupMediaTest = test::MediaProductionTest;

// Copies the list, appends the title and assigns the whole list back, so layers already in the
// stack keep their places ahead of it.
void addTitleLayer(production::UnifiedProductionManager& manager)
{
    production::CompositedLayer layer;
    layer.name = QStringLiteral("Title");
    layer.source = production::LayerSource::title({});
    auto layers = manager.layerStackManager().layers->copy();
    layers.push_back(std::move(layer));
    manager.layerStackManager().layers = std::move(layers);
}

} // namespace

TEST_F(RecordingHookupTest, FeedsTheProgramPictureAndSoundUntilDisconnected)
{
    QCoro::waitFor(manager->switchProgram("A"));
    // The microphone is waited for because the block delivered further down must be accepted,
    // which the test asserts.
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto sink = std::make_shared<NotedSink>();
    QCoro::waitFor(manager->connectRecordingSink(sink));
    EXPECT_EQ(sink->modes, std::vector {production::RecordingSourceMode::live});

    // Each pass moves the rig's clock on by 34 ms and looks again, until three frames with a
    // picture have come. Three frames give the order check below two steps to compare.
    ASSERT_TRUE(test::spinUntil(
        [&] {
            rig.devices.clock.advance(34ms);
            return sink->pictureCount() >= 3;
        },
        30s));
    ASSERT_TRUE(
        rig.microphone.deliver(audio::test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.25f; })));
    ASSERT_TRUE(test::spinUntil([&] { return sink->soundBlocks > 0; }));
    {
        // The lock is held for the whole walk because the sink is still connected and a new frame
        // could grow the vector. The times must rise strictly: two frames with the same host time
        // fail.
        std::lock_guard lock(sink->mutex);
        for (std::size_t index = 1; index < sink->pictureTimes.size(); ++index)
            EXPECT_GT(sink->pictureTimes[index], sink->pictureTimes[index - 1]);
    }

    QCoro::waitFor(manager->disconnectRecordingSink());
    // Both counts are read only after the disconnection has completed, so whatever arrived while
    // it was finishing is allowed. From here on the counts must not move.
    const std::size_t pictures = sink->pictureCount();
    const int blocks = sink->soundBlocks;
    // The same stimuli that brought pictures and sound before are repeated: 170 ms of clock in
    // five steps, then one more microphone block.
    for (int tick = 0; tick < 5; ++tick)
        rig.devices.clock.advance(34ms);
    ASSERT_TRUE(
        rig.microphone.deliver(audio::test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.25f; })));
    // There is no event to wait for when nothing should come. This gives a late delivery time to
    // land; without it the counts could match merely because the delivery was still under way.
    test::spinFor(100ms);
    EXPECT_EQ(sink->pictureCount(), pictures);
    EXPECT_EQ(sink->soundBlocks, blocks);
}

// Each row runs one connection, one request for the segment and one disconnection, and checks the
// log for its lines in order. With nothing on program the pipeline reports an error and the
// connection still completes; with a camera it is said to start, and to stop on disconnection.
TEST_F(RecordingHookupTest, SaysEachStepOfAConnectionAndADisconnection)
{
    struct Case {
        const char* what;
        bool cameraOnProgram;
        // Some entries end where a value would follow, such as "Program source: ", so the value
        // itself is not pinned down.
        std::vector<QString> lines;
    };
    // In this order: the camera stays on program.
    const std::vector<Case> cases {
        {"nothing on program", false,
            {QStringLiteral("🎬 UnifiedProductionManager: ====== CONNECTING RECORDING SINK ======"),
                QStringLiteral("🎬   - isProgramActive: false"),
                QStringLiteral("🎬   - selectedProgramCameraID: NONE"),
                QStringLiteral(
                    "🎬 UnifiedProductionManager: ====== STARTING DIRECT RECORDING PIPELINE ======"),
                QStringLiteral("🎬 UnifiedProductionManager: ERROR - No program source active"),
                QStringLiteral(
                    "🎬 UnifiedProductionManager: ====== RECORDING SINK CONNECTION COMPLETED ======"),
                QStringLiteral("🎬 UnifiedProductionManager: No media segment to export"),
                QStringLiteral(
                    "🎬 UnifiedProductionManager: ====== DIRECT RECORDING PIPELINE STOPPED ======")}},
        {"a camera switched to program", true,
            {QStringLiteral("🎬 UnifiedProductionManager: ====== CONNECTING RECORDING SINK ======"),
                QStringLiteral("🎬 UnifiedProductionManager: Current program state:"),
                QStringLiteral("🎬   - isProgramActive: true"),
                QStringLiteral("🎬   - selectedProgramCameraID: A"), QStringLiteral("🎬   - Program source: "),
                QStringLiteral("🎬   - Has program player: false"),
                QStringLiteral("🎬   - Has program texture: "),
                QStringLiteral(
                    "🎬 UnifiedProductionManager: ====== STARTING DIRECT RECORDING PIPELINE ======"),
                QStringLiteral("🎬 UnifiedProductionManager: ====== DIRECT RECORDING PIPELINE STARTED ======"),
                QStringLiteral(
                    "🎬 UnifiedProductionManager: ====== RECORDING SINK CONNECTION COMPLETED ======"),
                QStringLiteral("🎬 UnifiedProductionManager: No media segment to export"),
                QStringLiteral(
                    "🎬 UnifiedProductionManager: ====== STOPPING DIRECT RECORDING PIPELINE ======"),
                QStringLiteral(
                    "🎬 UnifiedProductionManager: ====== DIRECT RECORDING PIPELINE STOPPED ======")}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        if (each.cameraOnProgram)
            QCoro::waitFor(manager->switchProgram("A"));
        // The capture begins after the camera switch, so it holds what the connection says and not
        // what the switch said.
        platform::LogCapture capture;
        QCoro::waitFor(manager->connectRecordingSink(std::make_shared<NotedSink>()));
        // Asked between connecting and disconnecting, because the "No media segment to export"
        // line is expected between the completed connection and the stop. A live camera yields no
        // segment either.
        EXPECT_FALSE(manager->takeMediaSegment());
        QCoro::waitFor(manager->disconnectRecordingSink());
        EXPECT_TRUE(test::saidInOrder(capture, each.lines));
    }
}

TEST_F(RecordingHookupMediaTest, CarriesTheSoundOfTheMediaOnProgramAtTheProgramVolume)
{
    // Through preview and a take, as the operator puts a clip on program.
    switcher().setStudioModeEnabled(true);
    switcher().previewLoopEnabled = true;
    switcher().loadToPreview(
        production::ContentSource::media(test::mediaFileAt(clip, media::MediaFileType::video)));
    // The take waits for a preview picture, so that the clip is already showing when it moves to
    // program.
    ASSERT_TRUE(playUntil([&] { return bool(switcher().previewTexture()); }));
    switcher().take();
    switcher().playProgram();
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto sink = std::make_shared<NotedSink>();
    QCoro::waitFor(manager->connectRecordingSink(sink));
    // The program sound is paced by the (silent) microphone; the clip's tone is mixed into it.
    const auto programSoundsLike = [&](const std::function<bool(float)>& heard) {
        // Each pass sends one silent block and judges the loudest of the last five, so a peak
        // above zero can only come from the clip. After muting, an older loud block counts until
        // five newer ones have pushed it out.
        return playUntil([&] {
            rig.microphone.deliver(audio::test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.0f; }));
            return heard(sink->recentPeak(5));
        });
    };
    EXPECT_TRUE(programSoundsLike([](float peak) { return peak > 0.02f; }))
        << "the clip is not heard on program";
    switcher().programMuted = true;
    // Exactly zero, not merely quiet: five blocks in a row must be fully silent.
    EXPECT_TRUE(programSoundsLike([](float peak) { return peak == 0.0f; })) << "a muted program still sounds";
    // Shows that the silence comes from the mute and not from a clip that has stopped.
    EXPECT_TRUE(switcher().isProgramPlaying.get());
    QCoro::waitFor(manager->disconnectRecordingSink());
    QCoro::waitFor(manager->cleanup());
}

TEST_F(RecordingHookupMediaTest, GivesThePlayedRangeOnlyWhenACopyOfTheFileLosesNothingAndLeavesItPlaying)
{
    // The right side needs this->, since the bare name would already mean the reference being
    // declared.
    production::UnifiedProductionManager& manager = *this->manager;
    production::PreviewProgramManager& switcher = this->switcher();
    // Looping keeps the clip from running out over the six rows, each of which expects it still
    // playing after the disconnection.
    switcher.programLoopEnabled = true;
    switcher.loadToProgram(
        production::ContentSource::media(test::mediaFileAt(clip, media::MediaFileType::video)));
    ASSERT_TRUE(playUntil([&] { return bool(switcher.programTexture()); }));
    // The player is fetched anew at each call, so the time is that of whichever player is on
    // program then.
    const auto played = [&] { return switcher.programPlayer.get()->currentTime().seconds(); };
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));

    // Declared ahead of the table because the microphone row captures it by reference. The loop
    // puts a new sink in it before that row's action runs.
    std::shared_ptr<NotedSink> sink;
    struct Case {
        const char* name;
        // What happens while the recording runs; the range is given only for the first.
        std::function<void()> during;
    };
    const std::vector<Case> cases {
        {"played straight through", [] {}},
        {"a title over it", [&] { addTitleLayer(manager); }},
        {"paused and played on",
            [&] {
                // The clip is playing again straight away, so the pause alone must be enough to
                // withhold the range.
                switcher.pauseProgram();
                switcher.playProgram();
            }},
        {"sought back",
            [&] {
                // Without the wait, the later check for a time past 0.3 could pass on the old
                // time, and the segment would be taken before the seek took effect.
                switcher.seekProgram(0.0);
                // Until the seek lands, the clip still reads its old time.
                EXPECT_TRUE(playUntil([&] { return played() < 0.2; }));
            }},
        {"muted", [&] { switcher.programMuted = true; }},
        {"the microphone heard",
            [&] {
                // The program sound is paced by the microphone: its block is counted once the sink
                // has one block more.
                const int before = sink->soundBlocks;
                // At 0.1 the block is sound that the clip's file does not hold, so a copy of the
                // file would lose it.
                rig.microphone.deliver(
                    audio::test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.1f; }));
                EXPECT_TRUE(playUntil([&] { return sink->soundBlocks > before; }));
            }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Undoes what an earlier row left behind, before the new connection. A title or mute still
        // in place would withhold the range in the later rows too, and they would pass without
        // testing their own event.
        switcher.programMuted = false;
        manager.layerStackManager().layers = std::vector<production::CompositedLayer> {};
        switcher.playProgram();
        sink = std::make_shared<NotedSink>();
        platform::LogCapture capture;
        QCoro::waitFor(manager.connectRecordingSink(sink));
        EXPECT_EQ(sink->modes, std::vector {production::RecordingSourceMode::filePlayback});
        // The start is read once connected, so at least 0.2 seconds are played under the recording
        // before the row's event: from 1.0 the wait runs until past 1.2.
        const double start = played();
        ASSERT_TRUE(playUntil([&] { return played() > start + 0.2; }));
        each.during();
        ASSERT_TRUE(playUntil([&] { return played() > 0.3; }));
        // Taken while the sink is still connected; the disconnection follows.
        const std::optional<production::RecordedMediaSegment> segment = manager.takeMediaSegment();
        QCoro::waitFor(manager.disconnectRecordingSink());
        // The stop leaves the clip playing on program.
        EXPECT_TRUE(switcher.isProgramPlaying.get());
        // The first row is told apart by its address, so the row that yields a range must stay
        // first in the table, and the loop must go by reference: a copy would never match.
        const QString ending = &each == &cases.front()
            ? QStringLiteral("🎬 UnifiedProductionManager: Exporting media segment start=")
            : QStringLiteral("🎬 UnifiedProductionManager: Media segment export skipped ");
        EXPECT_TRUE(test::saidInOrder(capture,
            {QStringLiteral("🎬 UnifiedProductionManager: Media segment capture BEGIN at itemTime="),
                QStringLiteral("🎬 UnifiedProductionManager: Media program - deferring export to stop()"),
                ending}));
        if (&each != &cases.front()) {
            EXPECT_FALSE(segment);
            continue;
        }
        ASSERT_TRUE(segment);
        EXPECT_EQ(segment->path, clip);
        EXPECT_GT(segment->endSeconds, segment->startSeconds);
        // Once per connection.
        EXPECT_FALSE(manager.takeMediaSegment());
    }
}
