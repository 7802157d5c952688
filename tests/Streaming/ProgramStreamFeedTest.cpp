/*
 * Runs a whole production on synthetic devices and a hand-driven clock, and checks what its
 * program feed hands to a fake RTMP client. SetUp() builds the production with a factory that puts
 * the fake client under the real streaming engine and view model; the client counts what it gets
 * in the shared notes, which the tests read. Nothing moves by itself: step() delivers a frame and
 * a block of sound and advances the clock, and runUntil() repeats it until a condition holds. The
 * start and stop of the stream are awaited before their effects are checked.
 */
#include "FakeRtmpClient.h"
#include "Platform/Log/LogCapture.h"
#include "Production/ProductionTestRig.h"
#include "Streaming/StreamingViewModel.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include <thread>

namespace tessaroy::test {
namespace {

using namespace std::chrono_literals;
using AudioSource = production::StreamingViewModelInterface::AudioSource;

// A production on a synthetic camera and microphone whose stream goes to the fake RTMP client.
class ProgramStreamFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.devices.addCamera("A");
        production::ProductionDependencies dependencies = rig.dependencies();
        platform::ManualClock& clock = rig.devices.clock;
        // The production calls this factory to make its streaming part. The one manual clock fills
        // all the time dependencies, so the engine's time moves only when a test advances it.
        dependencies.makeStreaming = [this, &clock](std::shared_ptr<audio::AudioEngine> audioEngine) {
            auto engine
                = std::make_unique<streaming::StreamingEngine>(streaming::StreamingEngine::Dependencies {
                    std::make_unique<FakeRtmpClient>(notes), clock, clock, clock});
            return std::make_unique<streaming::StreamingViewModel>(
                std::move(engine), std::move(audioEngine), clock);
        };
        auto built = QCoro::waitFor(production::UnifiedProductionManager::create(std::move(dependencies)));
        ASSERT_TRUE(built);
        manager = std::move(built->manager);
        // The next line takes the front of the active feeds, so one must be running by then.
        ASSERT_TRUE(ProductionTestRig::feedsRunning(*manager, 1));
        const auto feed = manager->cameraFeedManager().activeFeeds->front();
        manager->previewProgramManager().loadToProgram(production::ContentSource::camera(feed));
        QCoro::waitFor(manager->switchProgram("A"));
        // The cast holds because the factory above makes exactly this type.
        model = static_cast<streaming::StreamingViewModel*>(manager->streamingViewModel());
        ASSERT_TRUE(model);
        model->bindToProductionManager(*manager);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown() even after a fatal failure in SetUp(), so the manager may be
        // null here. The cleanup has to finish before the manager is destroyed.
        if (manager)
            QCoro::waitFor(manager->cleanup());
        manager.reset();
    }

    // One moment of the show: a camera frame, a block of sound, the clock on by a frame.
    void step()
    {
        rig.devices.cameras.deliverFrames("A");
        // 2048 interleaved floats are 1024 stereo frames, about 21.3 ms at 48 kHz, at a constant
        // level of 0.25.
        const std::vector<float> tone(2048, 0.25f);
        rig.microphone.deliver(audio::AudioSampleBuffer::fromInterleavedFloats(
            tone, 48'000.0, 2, platform::MediaTime(rig.devices.clock.nowNanoseconds(), 1'000'000'000)));
        // 34 ms is just over the 33.3 ms of a frame at 30 a second, so a tick falls due with each
        // step.
        rig.devices.clock.advance(34ms);
        // The manual clock does no work of its own; the event loop needs some real time to carry
        // the frame and the sound onwards.
        spinFor(5ms);
    }

    bool runUntil(const std::function<bool()>& done)
    {
        // Each check takes a step first, so waiting is what drives the show. The limit is 30 s of
        // real time, not of the manual clock.
        return spinUntil(
            [&] {
                step();
                return done();
            },
            30s);
    }

    // Owns the clock that the factory and the streaming parts refer to; declared before the
    // manager, so it is destroyed after it.
    ProductionTestRig rig;
    // Shared with the fake client, which disappears into the engine, so the tests can still read
    // its counts.
    std::shared_ptr<FakeRtmpNotes> notes = std::make_shared<FakeRtmpNotes>();
    std::unique_ptr<production::UnifiedProductionManager> manager;
    // Borrowed from the manager, and not to be used once that is reset.
    streaming::StreamingViewModel* model = nullptr;
};

TEST_F(ProgramStreamFeedTest, StreamsTheProgramPictureAndTheSoundThatIsChosen)
{
    model->selectedAudioSource = AudioSource::program;
    ASSERT_TRUE(
        QCoro::waitFor(model->start(QStringLiteral("rtmp://127.0.0.1:1935/live"), QStringLiteral("key"))));
    ASSERT_TRUE(model->feed());
    ASSERT_TRUE(runUntil([&] { return notes->videoFrames >= 5 && notes->audioBuffers >= 5; }));

    // Without sound the pictures go on.
    model->selectedAudioSource = AudioSource::none;
    model->applyAudioSourceChange();
    // The feed is looked up anew on each check and may be null for a while. Sound that was under
    // way when the source changed gets time to arrive before the count below is taken.
    ASSERT_TRUE(runUntil([&] { return model->feed() && model->feed()->tap().picturesHandedOn() >= 3; }));
    const int soundBefore = notes->audioBuffers;
    const int picturesBefore = notes->videoFrames;
    ASSERT_TRUE(runUntil([&] { return notes->videoFrames >= picturesBefore + 5; }));
    // Equality is meaningful only because at least five more pictures went out since the count was
    // taken.
    EXPECT_EQ(notes->audioBuffers, soundBefore);

    // The sound follows the next choice instead of ending.
    model->selectedAudioSource = AudioSource::microphone;
    model->applyAudioSourceChange();
    ASSERT_TRUE(runUntil([&] { return notes->audioBuffers >= soundBefore + 5; }));

    QCoro::waitFor(model->stop());
    EXPECT_FALSE(model->feed());
    // The stop has been awaited, so this count is final; the five steps after it would raise it if
    // the feed still ran.
    const int afterStop = notes->videoFrames;
    for (int moment = 0; moment < 5; ++moment)
        step();
    EXPECT_EQ(notes->videoFrames, afterStop);
}

// What a start and a stop say, in order, for each sound on the stream.
TEST_F(ProgramStreamFeedTest, AStartAndAStopSayWhatTheyRouteAndSubmit)
{
    const QStringList started {"🎬 Starting video frame submission", "🔊 Starting audio buffer submission",
        "✅ Streaming started successfully using actors"};
    // The two sources with program sound add a line about its processing. A stream without sound
    // says the same at the start as the others, but reports no audio stop.
    const struct {
        AudioSource source;
        QStringList start;
        QStringList stop;
    } cases[] {
        {AudioSource::program,
            QStringList {
                "🎚️ Configuring audio routing: Program Audio", "🔊 Program audio processing configured"}
                + started,
            {"🛑 Stopping stream...", "🎬 Video frame submission stopped",
                "🔊 Audio buffer submission stopped", "✅ Streaming stopped"}},
        {AudioSource::micAndProgram,
            QStringList {
                "🎚️ Configuring audio routing: Mic + Program", "🔊 Program audio processing configured"}
                + started,
            {"🛑 Stopping stream...", "🎬 Video frame submission stopped",
                "🔊 Audio buffer submission stopped", "✅ Streaming stopped"}},
        {AudioSource::microphone, QStringList {"🎚️ Configuring audio routing: Microphone"} + started,
            {"🛑 Stopping stream...", "🎬 Video frame submission stopped",
                "🔊 Audio buffer submission stopped", "✅ Streaming stopped"}},
        {AudioSource::none, QStringList {"🎚️ Configuring audio routing: None"} + started,
            {"🛑 Stopping stream...", "🎬 Video frame submission stopped", "✅ Streaming stopped"}},
    };
    // The feed's and the view model's own lines, without the engine's and the production's.
    const auto said = [](const platform::LogCapture& log, const QStringList& lines) {
        // Keeps the log's order and takes a repeated line once, so the comparison checks the
        // sequence and not how often a line was written.
        QStringList found;
        for (const auto& entry : log.entries())
            for (const QString& line : lines)
                if (entry.text == line && !found.contains(line))
                    found.append(line);
        return found;
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(production::StreamingViewModelInterface::displayName(each.source).toStdString());
        model->selectedAudioSource = each.source;
        platform::LogCapture log;
        ASSERT_TRUE(QCoro::waitFor(
            model->start(QStringLiteral("rtmp://127.0.0.1:1935/live"), QStringLiteral("key"))));
        // Searching for the lines of both lists makes a stop message during the start fail too.
        EXPECT_EQ(said(log, each.start + each.stop), each.start);
        // Drops the start's lines, which would otherwise be found again after the stop.
        log.clear();
        QCoro::waitFor(model->stop());
        EXPECT_EQ(said(log, each.start + each.stop), each.stop);
    }
}

TEST_F(ProgramStreamFeedTest, TheProgramSoundGoesOutAtTheProgramVolumeAndItsLevelsAreShown)
{
    // For a full level of 0.25, 0.8 of it is 0.2, a difference fifty times this tolerance, so the
    // two volumes cannot be confused.
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    model->selectedAudioSource = AudioSource::program;
    model->includePiPAudioInProgram = true;
    ASSERT_TRUE(
        QCoro::waitFor(model->start(QStringLiteral("rtmp://127.0.0.1:1935/live"), QStringLiteral("key"))));
    // The first blocks may still be silent, and a reference level of zero would make the
    // comparison with 0.8 of it empty.
    ASSERT_TRUE(runUntil([&] { return notes->audioBuffers >= 5 && notes->lastSoundPeak > 0.0f; }));
    const float full = notes->lastSoundPeak;
    ASSERT_TRUE(runUntil([&] { return near(model->programAudioPeak, full); }))
        << model->programAudioPeak.get();
    EXPECT_GT(model->programAudioRMS.get(), 0.0f);

    // Without picture-in-picture sound the program goes out at 0.8, at once.
    model->includePiPAudioInProgram = false;
    ASSERT_TRUE(runUntil([&] { return near(notes->lastSoundPeak, 0.8f * full); })) << notes->lastSoundPeak;
    ASSERT_TRUE(runUntil([&] { return near(model->programAudioPeak, 0.8f * full); }));

    // The microphone alone keeps its level, whatever the switch says.
    model->selectedAudioSource = AudioSource::microphone;
    model->applyAudioSourceChange();
    const int before = notes->audioBuffers;
    // Ten more buffers let sound mixed under the earlier choice pass before the level is read; the
    // same holds after the switch below.
    ASSERT_TRUE(runUntil([&] { return notes->audioBuffers >= before + 10; }));
    const float microphone = notes->lastSoundPeak;
    model->includePiPAudioInProgram = true;
    const int switched = notes->audioBuffers;
    ASSERT_TRUE(runUntil([&] { return notes->audioBuffers >= switched + 10; }));
    EXPECT_TRUE(near(notes->lastSoundPeak, microphone)) << notes->lastSoundPeak << " / " << microphone;
    QCoro::waitFor(model->stop());
}

TEST_F(ProgramStreamFeedTest, PicturesReachTheStreamWhileTheMainThreadServesNoEvents)
{
    model->selectedAudioSource = AudioSource::none;
    ASSERT_TRUE(
        QCoro::waitFor(model->start(QStringLiteral("rtmp://127.0.0.1:1935/live"), QStringLiteral("key"))));
    // Gives the feed a picture that it can repeat once no new ones are delivered.
    ASSERT_TRUE(runUntil([&] { return notes->videoFrames >= 3; }));
    // A busy interface from here on: time passes, but the main thread's queue is not served. The
    // program stands still, so the feed repeats its last picture, as a still program does.
    const int before = notes->videoFrames;
    // Measured on the real clock, as the manual one is advanced in the loop. runUntil() would not
    // do here, because it serves the main thread's events.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (notes->videoFrames < before + 5 && std::chrono::steady_clock::now() < deadline) {
        rig.devices.clock.advance(34ms);
        // Sleeps without running the event loop, unlike spinFor(), so the pictures counted here
        // cannot depend on the main thread.
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_GE(notes->videoFrames, before + 5);
    QCoro::waitFor(model->stop());
}

} // namespace
} // namespace tessaroy::test
