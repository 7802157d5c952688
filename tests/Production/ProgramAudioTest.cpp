/*
 * Drives the program audio block by block, from a fake microphone and from movies on layers, and
 * checks what a reader of the program stream receives. A test that checks sound joins the stream
 * before it sends any, so that what it reads is what it just sent. With no microphone the manual
 * clock sets the pace, and movies also need the bus compositors ticked to get their players and
 * settings. Mixed levels are compared as RMS per side, with a layer's own meter as the unit. The
 * tests that play movies end with a cleanup and wait until no media player is counted.
 */
#include "Audio/AudioBlockMixer.h"
#include "Audio/AudioTestSignals.h"
#include "Audio/StreamWaiting.h"
#include "Audio/input/tone/TestMicrophoneInput.h"
#include "Platform/Media/MediaFixture.h"
#include "ProductionTestRig.h"
#include "SwitcherRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::CompositedLayer;

namespace {

// The base fixture has both camera feeds running but switches nothing, so a test can still prepare
// the microphone, for example to fail, before its own first switch.
class ProgramAudioTest : public test::TwoCameraProductionTest {
protected:
    // A reader of "program" beside the program audio, as the streamer would be.
    audio::AudioEngine::ResultStream joinProgram()
    {
        return QCoro::waitFor(
            manager->audioEngine()->joinAudioStream(production::UnifiedProductionManager::programStreamKey));
    }
    // Both channels hold the same constant, so the peak and the RMS of the block both equal
    // `level`. The block has the length and rate of the ones the movie tests step by: 1024 frames
    // at 48 kHz.
    bool deliverBlock(float level)
    {
        return rig.microphone.deliver(
            audio::test::floatBuffer(1024, 2, 48000.0, [level](int, int) { return level; }));
    }
};

// Each block is read from program before the next goes in, so every reading belongs to a known
// level: 0.5 with program alone, 0.25 with the recorder beside it, 0.125 after the recorder has
// stopped.
TEST_F(ProgramAudioTest, MicrophoneBlocksReachProgramWhileASecondConsumerStartsAndStops)
{
    QCoro::waitFor(manager->switchProgram("A"));
    // The switch may finish before the microphone has started, so wait for it before delivering a
    // block.
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto program = joinProgram();
    ASSERT_TRUE(deliverBlock(0.5f));
    EXPECT_TRUE(audio::test::nextValue(program));

    auto recorder = QCoro::waitFor(manager->audioEngine()->startMicrophoneCapture());
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(deliverBlock(0.25f));
    const auto whileBoth = audio::test::nextValue(program);
    ASSERT_TRUE(whileBoth && whileBoth->outputBuffer);
    // The same single block must also reach the recorder: the two consumers share the input and do
    // not take blocks from each other.
    EXPECT_TRUE(audio::test::nextValue(recorder->results));

    // The capture is ended by its own result stream, which tells it from the program's.
    QCoro::waitFor(manager->audioEngine()->stopMicrophoneCapture(recorder->results));
    ASSERT_TRUE(deliverBlock(0.125f));
    const auto afterStop = audio::test::nextValue(program);
    ASSERT_TRUE(afterStop && afterStop->outputBuffer);
    EXPECT_GT(afterStop->peakLevel, 0.0f);
    // The count goes up each time the production asks for an input, so 1 means the second consumer
    // joined the open device and its stop did not make program open another.
    EXPECT_EQ(rig.microphoneOpenings, 1);
}

TEST_F(ProgramAudioTest, SwitchingTwiceLeavesOneProgramAudioFeedAndKeepsProgramReaders)
{
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto program = joinProgram();
    QCoro::waitFor(manager->switchProgram("B"));
    QCoro::waitFor(manager->switchProgram("A"));
    // A feed left over from an earlier switch has no event to wait for, so give it a fixed time to
    // start or end before the one block goes in.
    test::spinFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(rig.microphone.isRunning());
    ASSERT_TRUE(deliverBlock(0.5f));
    // One block in, one block out: a second feed would have submitted it twice.
    EXPECT_TRUE(audio::test::nextValue(program));
    // That nothing more arrives can only be shown by waiting a while and finding the stream empty.
    // It must also still be open, since the reader joined before the two later switches.
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(program->tryReceive());
    EXPECT_FALSE(program->isFinished());
}

TEST_F(ProgramAudioTest, WithoutAMicrophoneTheProgramCameraStillRuns)
{
    // The failure has to be set before the switch, because going on program is what starts the
    // microphone.
    rig.microphone.failNextStart(audio::AudioProcessingError(
        audio::AudioProcessingError::Code::deviceUnavailable, "No input device."));
    QCoro::waitFor(manager->switchProgram("A"));
    // New frames are delivered on every turn until one comes out as the program's picture, so it
    // does not matter how many pass before the program is ready for them.
    ASSERT_TRUE(test::spinUntil([&] {
        rig.devices.cameras.deliverFrames("A");
        return bool(manager->programCurrentTexture.get());
    }));
    EXPECT_TRUE(manager->isProgramActive.get());
    EXPECT_FALSE(rig.microphone.isRunning());
}

TEST_F(ProgramAudioTest, WithoutAMicrophoneSilentBlocksAtItsPaceCarryTheProgramMovies)
{
    const QString tone = test::MediaFixture::h264Aac();
    ASSERT_FALSE(tone.isEmpty());
    rig.microphone.failNextStart(audio::AudioProcessingError(
        audio::AudioProcessingError::Code::deviceUnavailable, "No input device."));
    QCoro::waitFor(manager->switchProgram("A"));
    const auto program = joinProgram();
    production::LayerStackManager& layers = manager->layerStackManager();
    layers.addMediaLayer(test::mediaFileAt(tone, media::MediaFileType::video), {0.5, 0.5});
    const QUuid layer = layers.layers->at(0).id;
    production::BusCompositor& compositor = manager->programCompositor();
    // A tick only starts a draw. Waiting for its end keeps one turn's draw from running into the
    // next.
    const auto draw = [&] {
        compositor.tick();
        EXPECT_TRUE(test::spinUntil([&] { return !compositor.isDrawing(); }));
    };
    // The layer's player is looked up only after a first draw, as the bus makes it while
    // composing.
    draw();
    // Held weakly so that the test does not keep the player alive itself, which would make the
    // wait for its end below fail.
    const std::weak_ptr<platform::MediaPlayer> player
        = manager->programCompositionSources().moviePlayers().player(layer);
    ASSERT_TRUE(player.lock());
    ASSERT_TRUE(
        test::spinUntil([&] { return player.lock()->status() != platform::MediaPlayerStatus::unknown; }));
    // The clock's blocks bring blocks of program audio, and the tone comes through in them. The
    // movie's sound waits one block in its fifo first, so an early turn may bring none.
    float loudest = 0;
    EXPECT_TRUE(test::spinUntil(
        [&] {
            // 1024 frames at 48 kHz last 21.3333 ms. The step is rounded up to 21.334 ms, so each
            // turn covers a whole block and never falls just short of one.
            rig.devices.clock.advance(21'334'000ns);
            draw();
            // Taken without waiting, since a turn may bring no block. The loudest peak so far is
            // kept, so one block with the tone in it is enough.
            if (const auto result = program->tryReceive()) {
                EXPECT_TRUE(result->outputBuffer);
                loudest = std::max(loudest, result->peakLevel);
            }
            return loudest > 0.03f;
        },
        20s));
    EXPECT_FALSE(rig.microphone.isRunning());
    QCoro::waitFor(manager->cleanup());
    EXPECT_TRUE(test::playersGone());
}

// Each side's RMS of interleaved stereo.
std::pair<float, float> sideLevels(const std::vector<float>& samples)
{
    // Samples alternate left and right, and the sums are kept in double so that many small squares
    // do not lose precision. For the frames (0.3, 0) and (0.4, 0) the left side is sqrt(0.25 / 2),
    // about 0.354, and the right 0.
    double left = 0, right = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        left += double(samples[i]) * samples[i];
        right += double(samples[i + 1]) * samples[i + 1];
    }
    // At least one frame is assumed, so an empty block reads as silence and does not divide by
    // zero.
    const double frames = double(std::max<std::size_t>(1, samples.size() / 2));
    return {float(std::sqrt(left / frames)), float(std::sqrt(right / frames))};
}

// What one block of program audio held: each side's RMS, the same of what the speakers here played
// meanwhile, and a layer's meter.
struct Reading {
    float left = 0, right = 0, meter = 0, heardLeft = 0, heardRight = 0;
};

TEST_F(ProgramAudioTest, ProgramMovieLayersAreMixedIntoProgramByTheirSettingsAndMeteredBeforeTheirGain)
{
    const QString tone = test::MediaFixture::h264Aac();
    // This clip has a sound track that holds only silence. Its layer can therefore be soloed
    // without adding anything to the levels measured for the tone.
    const QString quiet = test::MediaFixture::make(QStringLiteral("quiet.mp4"),
        QString("-f lavfi -i testsrc2=size=160x90:rate=30 -f lavfi -i anullsrc=r=48000:cl=stereo -t 2 "
                "-c:v libx264 -preset ultrafast -g 15 -pix_fmt yuv420p -c:a aac -shortest")
            .split(' '));
    ASSERT_FALSE(tone.isEmpty() || quiet.isEmpty());
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto program = joinProgram();
    production::LayerStackManager& layers = manager->layerStackManager();
    layers.addMediaLayer(test::mediaFileAt(tone, media::MediaFileType::video), {0.3, 0.3});
    layers.addMediaLayer(test::mediaFileAt(quiet, media::MediaFileType::video), {0.7, 0.7});
    // These are copies: a change to them reaches the production only through `layers.update`.
    CompositedLayer toneLayer = layers.layers->at(0);
    CompositedLayer quietLayer = layers.layers->at(1);

    const auto draw = [](production::BusCompositor& bus) {
        bus.tick();
        EXPECT_TRUE(test::spinUntil([&] { return !bus.isDrawing(); }));
    };
    // The lambdas below capture these two by reference, so the preview part at the end can point
    // them at another layer.
    std::vector<QUuid> movieIDs {toneLayer.id, quietLayer.id};
    QUuid meteredID = toneLayer.id;
    const auto movies = [&] {
        std::vector<const production::LayerMoviePlayers*> all;
        for (const auto* bus : {&manager->programCompositionSources(), &manager->previewCompositionSources()})
            all.push_back(&bus->moviePlayers());
        return all;
    };
    // A bus that has no player for an id counts as ready, since a layer is on one bus and both are
    // asked about it.
    const auto playersOpened = [&] {
        return std::ranges::all_of(movies(), [&](const production::LayerMoviePlayers* players) {
            return std::ranges::all_of(movieIDs, [&](const QUuid& id) {
                const auto player = players->player(id);
                return !player || player->status() != platform::MediaPlayerStatus::unknown;
            });
        });
    };
    // 1024 frames are one microphone block, so the mix has a full block of each movie to take. A
    // bus without sound for an id does not hold up the wait.
    const auto blockWritten = [&] {
        return std::ranges::all_of(movies(), [&](const production::LayerMoviePlayers* players) {
            return std::ranges::all_of(movieIDs, [&](const QUuid& id) {
                const auto sound = players->sound(id);
                return !sound || sound->bufferedFrames() >= 1024;
            });
        });
    };
    // One block: the buses hand on the layers' settings, the clock moves a block on (the movies' players
    // run on it and write their sound), then the microphone's silent block carries the movies on
    // program into the program audio.
    const auto block = [&] {
        draw(manager->programCompositor());
        draw(manager->previewCompositor());
        EXPECT_TRUE(test::spinUntil(playersOpened));
        rig.devices.clock.advance(21'334'000ns);
        EXPECT_TRUE(test::spinUntil(blockWritten));
        EXPECT_TRUE(deliverBlock(0.0f));
        Reading reading;
        const auto result = audio::test::nextValue(program);
        // A lambda that returns a value cannot use the ASSERT macros, so a missing block gives a
        // reading of zeros.
        if (!result || !result->outputBuffer)
            return reading;
        std::tie(reading.left, reading.right) = sideLevels(result->outputBuffer->interleavedFloats());
        // The speakers get their block in the same step as the program's.
        const std::vector<std::vector<float>> played = rig.speakers->takeBlocks();
        // More than one block may have been played since the last call; the newest belongs to this
        // step.
        if (!played.empty())
            std::tie(reading.heardLeft, reading.heardRight) = sideLevels(played.back());
        if (const auto meter = layers.pipAudioMeters->find(meteredID); meter != layers.pipAudioMeters->end())
            reading.meter = meter->second.rms;
        return reading;
    };
    // The middle of three blocks, so a block at the clip's loop point does not count.
    const auto settled = [&] {
        std::array<Reading, 3> readings;
        for (Reading& reading : readings)
            reading = block();
        // Each field takes its own median, so the five values may come from different blocks. Left
        // levels of 0.07, 0.0 and 0.071 give 0.07, and the stray zero is dropped.
        const auto middle = [&](float Reading::*field) {
            std::array<float, 3> values {readings[0].*field, readings[1].*field, readings[2].*field};
            std::ranges::sort(values);
            return values[1];
        };
        return Reading {middle(&Reading::left), middle(&Reading::right), middle(&Reading::meter),
            middle(&Reading::heardLeft), middle(&Reading::heardRight)};
    };

    Reading heard;
    ASSERT_TRUE(test::spinUntil(
        [&] {
            heard = block();
            return heard.left > 0.02f && heard.meter > 0.05f;
        },
        20s));
    const float meter = settled().meter; // the tone before any gain
    // The meter scales every expected level and tolerance below, so near zero the rows would
    // compare silence with silence.
    ASSERT_GT(meter, 0.05f);

    // Expected sides in units of the tone's meter level; the pan is constant-power.
    const float centre = std::numbers::sqrt2_v<float> / 2;
    // `left` and `right` are factors on the meter. At centre each side gets about 0.707, so a gain
    // of 2 gives 1.414 a side, while a full pan puts 1.0 on one side and 0 on the other.
    struct Case {
        const char* name;
        float gain, pan;
        bool toneMuted, toneSolo, quietSolo;
        float left, right;
    };
    for (const Case& row : {
             Case {"unity", 1.0f, 0.0f, false, false, false, centre, centre},
             Case {"half", 0.5f, 0.0f, false, false, false, 0.5f * centre, 0.5f * centre},
             Case {"double", 2.0f, 0.0f, false, false, false, 2 * centre, 2 * centre},
             Case {"hard left", 1.0f, -1.0f, false, false, false, 1.0f, 0.0f},
             Case {"hard right", 1.0f, 1.0f, false, false, false, 0.0f, 1.0f},
             Case {"muted", 2.0f, 0.0f, true, false, false, 0.0f, 0.0f},
             Case {"another layer soloed", 1.0f, 0.0f, false, false, true, 0.0f, 0.0f},
             Case {"both soloed", 1.0f, 0.0f, false, true, true, centre, centre},
         }) {
        SCOPED_TRACE(row.name);
        // Every row sets all five values, so nothing carries over from the row before. The muted
        // row also has a gain of 2, which must not bring the tone back.
        toneLayer.audioGain = row.gain;
        toneLayer.audioPan = row.pan;
        toneLayer.audioMuted = row.toneMuted;
        toneLayer.audioSolo = row.toneSolo;
        quietLayer.audioSolo = row.quietSolo;
        layers.update(toneLayer);
        layers.update(quietLayer);
        const Reading reading = settled();
        // A side meant to be silent may be off by 1% of the meter, a sounding one by 10%: with a
        // meter of 0.1, by 0.001 and 0.01.
        const auto tolerance = [&](float side) { return (side == 0 ? 0.01f : 0.1f) * meter; };
        EXPECT_NEAR(reading.left, row.left * meter, tolerance(row.left));
        EXPECT_NEAR(reading.right, row.right * meter, tolerance(row.right));
        // The meter reads the movie before its gain, pan and mute.
        EXPECT_NEAR(reading.meter, meter, 0.1f * meter);
        // Here the speakers play the movies as they are recorded (the microphone is silent).
        EXPECT_NEAR(reading.heardLeft, reading.left, 1e-4f);
        EXPECT_NEAR(reading.heardRight, reading.right, 1e-4f);
    }

    // A movie on the preview bus is metered but never heard.
    CompositedLayer previewTone = toneLayer;
    // With an id of its own, the copy cannot be taken for the program layer's player or meter.
    previewTone.id = QUuid::createUuid();
    movieIDs = {previewTone.id};
    meteredID = previewTone.id;
    layers.setLayers({}, false);
    layers.setLayers({previewTone}, true);
    EXPECT_TRUE(test::spinUntil(
        [&] {
            // Silence is checked on every turn, while the meter only has to rise to the tone's
            // level at some point.
            const Reading reading = block();
            EXPECT_LT(reading.left + reading.right, 0.02f * meter);
            EXPECT_LT(reading.heardLeft + reading.heardRight, 0.02f * meter);
            return reading.meter > 0.8f * meter;
        },
        20s));
    QCoro::waitFor(manager->cleanup());
    EXPECT_TRUE(test::playersGone());
}

TEST_F(ProgramAudioTest, TheMicrophoneToneReachesProgramPannedOnceByTheMixersLaw)
{
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto program = joinProgram();
    const auto tone = audio::test::floatBuffer(
        1024, 2, 48000.0, [](int frame, int) { return audio::TestMicrophoneInput::sampleAt(frame); });
    // Measure the source first: the RMS of a sine is its peak divided by the square root of 2, so
    // a wrong input is found here and not blamed on the mixer.
    const auto [toneLeft, toneRight] = sideLevels(tone.interleavedFloats());
    ASSERT_NEAR(toneLeft, audio::TestMicrophoneInput::peakAmplitude / std::numbers::sqrt2_v<float>, 1e-3f);
    ASSERT_TRUE(rig.microphone.deliver(tone));
    const auto result = audio::test::nextValue(program);
    ASSERT_TRUE(result && result->outputBuffer);
    const auto [left, right] = sideLevels(result->outputBuffer->interleavedFloats());
    // The expected gains come from the mixer itself, so the test follows its law. Panned twice at
    // centre, a side would get 0.707 squared, or 0.5, of the tone.
    const auto [leftGain, rightGain] = audio::AudioBlockMixer::panGains(1.0f, 0.0f);
    EXPECT_NEAR(left, toneLeft * leftGain, 1e-4f);
    EXPECT_NEAR(right, toneRight * rightGain, 1e-4f);
}

} // namespace
