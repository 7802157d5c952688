/*
 * Drives the engine from end to end with a fake microphone, a fake output and a manual clock. A
 * test opens a source and gets a stream, submits buffers under the source's id, and reads mixed
 * blocks of 1024 stereo frames back from the stream. Submitting 1024 frames at 48 kHz therefore
 * gives one result, which lets the tests pair submissions with results. Microphone tests instead
 * deliver buffers through the fake device that the engine obtained from the fixture's factory.
 * Engine calls are coroutines, and the tests wait for each one so that the steps run in order.
 */
#include "Audio/AudioEngine.h"
#include "Audio/input/fake/FakeAudioInput.h"
#include "Audio/output/fake/FakeAudioOutput.h"
#include "AudioTestSignals.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Time/ManualClock.h"
#include "StreamWaiting.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace tessaroy::audio;
using tessaroy::platform::ManualClock;
using tessaroy::platform::MediaTime;
using Config = AudioMixConfiguration::AudioSourceConfig;

namespace {

std::optional<AudioProcessingResult> nextResult(const AudioEngine::ResultStream& stream)
{
    return test::nextValue(stream);
}

using test::endsWithoutMore;
using test::minus3dB;

// Gives an empty vector for a result without an output buffer, so that a size check on the samples
// catches the missing buffer.
std::vector<float> outputSamples(const AudioProcessingResult& result)
{
    return result.outputBuffer ? result.outputBuffer->interleavedFloats() : std::vector<float> {};
}

// Owns one engine per test and remembers which fake microphone it opened last and how often it
// opened one. The factory runs when the engine needs a device, not when the fixture is built.
class AudioEngineTest : public ::testing::Test {
protected:
    // The clock reads 5 s, a value that differs from the stamps used in the tests, so a block
    // stamped from the clock would stand out.
    AudioEngineTest()
        : clock(5'000'000'000)
        , engine(
              [this]() -> std::unique_ptr<AudioInput> {
                  auto input = std::make_unique<FakeAudioInput>();
                  // Taking the error out with std::exchange makes the failure happen once: the
                  // next device the factory makes starts normally.
                  if (nextStartError)
                      input->failNextStart(*std::exchange(nextStartError, std::nullopt));
                  // Ownership goes to the engine with the return; this pointer is only a view,
                  // good while the engine keeps the device.
                  microphone = input.get();
                  ++microphoneOpenings;
                  return input;
              },
              clock)
    {
    }

    // Without a config the engine uses unity volume at the centre, so a constant 0.5 comes out as
    // 0.354 a side.
    AudioEngine::ResultStream open(const QString& id, std::optional<Config> config = std::nullopt)
    {
        return QCoro::waitFor(engine.createAudioStream(id, config));
    }
    // The ASSERT leaves only this helper when it fails; the calling test runs on to its next line.
    void submit(const AudioSampleBuffer& buffer, const QString& id)
    {
        ASSERT_TRUE(QCoro::waitFor(engine.submitAudioBuffer(buffer, id)));
    }

    // Members are built in this order and destroyed in reverse. The engine must stay last: it is
    // given the clock and a factory that uses the fields between, so they have to exist before it
    // and outlive it.
    ManualClock clock;
    std::optional<AudioProcessingError> nextStartError;
    FakeAudioInput* microphone = nullptr;
    int microphoneOpenings = 0;
    AudioEngine engine;
};

TEST_F(AudioEngineTest, MixesASourceOpenedWithoutSettingsAtUnityAndCentre)
{
    auto stream = open("program");
    // No config is passed here, so the expected values below are those of the engine's default
    // settings.
    submit(test::floatBuffer(
               1024, 2, 48000.0, [](int, int channel) { return channel ? -0.5f : 0.5f; },
               MediaTime(3'000'000'000, 1'000'000'000)),
        "program");
    auto result = nextResult(stream);
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->error);
    ASSERT_TRUE(result->outputBuffer);
    const AudioSampleBuffer& block = *result->outputBuffer;
    EXPECT_EQ(
        block.formatDescription(), (AudioStreamDescription {AudioSampleFormat::float32, true, 2, 48000.0}));
    EXPECT_EQ(block.frameCount(), 1024);
    // Stamped with its first frame's time, not the time it was mixed (the clock reads 5 s).
    EXPECT_EQ(block.presentationTime(), MediaTime(3'000'000'000, 1'000'000'000));
    const auto samples = block.interleavedFloats();
    EXPECT_NEAR(samples[0], 0.5f * minus3dB, 1e-6f);
    EXPECT_NEAR(samples[1], -0.5f * minus3dB, 1e-6f);
    EXPECT_NEAR(result->peakLevel, 0.5f * minus3dB, 1e-6f);
    // Both channels have the same magnitude, so the rms equals the peak, and the opposite signs
    // show that the channels are not merged.
    EXPECT_NEAR(result->rmsLevel, 0.5f * minus3dB, 1e-6f);
}

TEST_F(AudioEngineTest, ReblocksShortAndLongBuffersKeepingEveryFrame)
{
    auto stream = open("program", Config {1.0f, -1.0f, false, false});
    int nextFrame = 0;
    // Writes a ramp that runs on across submissions, so a sample's value tells its frame number.
    // It ends at 6143 / 8192, about 0.75, below the soft limit's knee.
    auto submitFrames = [&](int frames, int channels, double rate) {
        const int first = nextFrame;
        submit(test::floatBuffer(
                   frames, channels, rate, [&](int frame, int) { return float(first + frame) / 8192.0f; }),
            "program");
        nextFrame += frames;
    };
    // 512 + 4800 + 832 = 6144 frames, exactly six blocks. The mono buffer in the middle must fit
    // the same ramp, as its one channel is doubled before the pan to full left.
    submitFrames(512, 2, 48000.0);
    submitFrames(4800, 1, 48000.0); // mono, long
    submitFrames(832, 2, 48000.0);
    int checkedFrame = 0;
    for (int block = 0; block < 6; ++block) {
        auto result = nextResult(stream);
        ASSERT_TRUE(result) << "block " << block;
        const auto samples = outputSamples(*result);
        ASSERT_EQ(samples.size(), 2048u);
        for (std::size_t i = 0; i < samples.size(); i += 2, ++checkedFrame) {
            ASSERT_NEAR(samples[i], std::min(float(checkedFrame) / 8192.0f, 0.95f), 1e-6f)
                << "frame " << checkedFrame;
            ASSERT_EQ(samples[i + 1], 0.0f);
        }
    }
    EXPECT_EQ(checkedFrame, 6144);
    // Nothing may follow the sixth block, neither a partial one nor a repeat.
    EXPECT_FALSE(stream->tryReceive());
}

TEST_F(AudioEngineTest, ResamplesASourceAsOneStreamAcrossItsBuffers)
{
    // One second of a 1 kHz tone at 44.1 kHz in 441-frame buffers, each stamped with its first frame's
    // host time. Out come continuous 48 kHz blocks: a frame lost or repeated at a seam would shift the
    // phase by 0.13 rad, a wrong stamp would too.
    constexpr double toneHz = 1000.0;
    constexpr std::int64_t startNanoseconds = 7'000'000'000;
    auto stream = open("program", Config {1.0f, -1.0f, false, false}); // full left: gain 1 on the left
    for (int buffer = 0; buffer < 100; ++buffer) {
        // The 441 frames last exactly 10 ms at 44.1 kHz, so the stamps have no rounding. The
        // multiplication below is done in 64 bits because a frame number times a billion overflows
        // an int.
        const int first = buffer * 441;
        submit(test::floatBuffer(
                   441, 2, 44100.0,
                   [&](int frame, int) {
                       return float(0.5 * std::sin(2 * M_PI * toneHz * double(first + frame) / 44100.0));
                   },
                   MediaTime(startNanoseconds + std::int64_t(first) * 1'000'000'000 / 44100, 1'000'000'000)),
            "program");
    }
    int checked = 0;
    // One second at 48 kHz is 48000 frames, which hold 46 full blocks (47104 frames); a 47th would
    // need 48128.
    for (int block = 0; block < 46; ++block) {
        auto result = nextResult(stream);
        ASSERT_TRUE(result && result->outputBuffer) << "block " << block;
        const MediaTime stamp = result->outputBuffer->presentationTime();
        const double blockSeconds = (stamp - MediaTime(startNanoseconds, 1'000'000'000)).seconds();
        ASSERT_NEAR(blockSeconds, block * 1024.0 / 48000.0, 1e-6) << "block " << block;
        const auto samples = outputSamples(*result);
        for (int frame = 0; frame < 1024; ++frame) {
            if (block == 0 && frame < 64)
                continue; // the filter's first taps see the silence before the tone
            // The expected tone is computed from the block's own stamp, so samples and stamps have
            // to agree. A slip of one frame would change a sample by up to 0.5 * 0.13 = 0.065,
            // well over the tolerance of 0.01.
            const double seconds = blockSeconds + frame / 48000.0;
            ASSERT_NEAR(samples[std::size_t(2 * frame)], 0.5 * std::sin(2 * M_PI * toneHz * seconds), 0.01)
                << "block " << block << " frame " << frame;
            ++checked;
        }
    }
    // 47104 frames less the 64 skipped leave 47040, so this proves that the comparison covered
    // nearly the whole second.
    EXPECT_GT(checked, 47000);
}

TEST_F(AudioEngineTest, ConvertsInt16AndRawFloatSubmissions)
{
    auto stream = open("program", Config {1.0f, 1.0f, false, false});
    // 2048 samples of two bytes are the 4096 bytes passed below, one full block. -16384 / 32768 is
    // -0.5, read at index 1 because the source is panned full right.
    std::vector<std::int16_t> int16(1024 * 2, -16384);
    submit(*AudioSampleBuffer::make({AudioSampleFormat::int16, true, 2, 48000.0},
               QByteArray(reinterpret_cast<const char*>(int16.data()), 4096), MediaTime(0, 1)),
        "program");
    auto result = nextResult(stream);
    ASSERT_TRUE(result);
    EXPECT_NEAR(outputSamples(*result)[1], -0.5f, 1e-6f);

    // 1024 mono floats are also 4096 bytes, and as one channel they make one full block.
    const std::vector<float> raw(1024, 0.25f);
    const QByteArray bytes(reinterpret_cast<const char*>(raw.data()), 4096);
    ASSERT_TRUE(QCoro::waitFor(engine.submitPCMData(bytes, 48000.0, 1, "program", MediaTime(0, 1))));
    result = nextResult(stream);
    ASSERT_TRUE(result);
    EXPECT_NEAR(outputSamples(*result)[1], 0.25f, 1e-6f);

    // The same bytes with a channel count of 0 are refused with an error instead of being dropped
    // silently.
    auto refused = QCoro::waitFor(engine.submitPCMData(bytes, 48000.0, 0, "program", MediaTime(0, 1)));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), AudioProcessingError::Code::formatConversionFailed);
}

TEST_F(AudioEngineTest, ReopeningEndsTheFirstStreamAndTakesTheNewSettings)
{
    // Opens muted, so if the old settings survived the reopening the peak below would be 0 rather
    // than 0.354.
    auto first = open("program", Config {1.0f, -1.0f, true, false});
    auto second = open("program");
    EXPECT_TRUE(endsWithoutMore(first));
    submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.5f; }), "program");
    auto result = nextResult(second);
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->peakLevel, 0.5f * minus3dB, 1e-6f);
}

TEST_F(AudioEngineTest, ConfigurationWithoutTheSourceSilencesItUntilReopened)
{
    auto stream = open("program");
    // This replaces the whole configuration, and "program" is not in the new one. A source without
    // settings is mixed as silence: its block still arrives, with a peak of 0.
    QCoro::waitFor(engine.updateMixConfiguration(AudioMixConfiguration::defaultConfiguration()));
    const auto loud = test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.5f; });
    submit(loud, "program");
    auto result = nextResult(stream);
    ASSERT_TRUE(result && result->outputBuffer);
    EXPECT_EQ(result->peakLevel, 0.0f);
    EXPECT_EQ(outputSamples(*result)[0], 0.0f);

    // Reopening gives the source settings again, and the assignment lets go of the old stream.
    stream = open("program");
    submit(loud, "program");
    result = nextResult(stream);
    ASSERT_TRUE(result);
    EXPECT_GT(result->peakLevel, 0.3f);
}

TEST_F(AudioEngineTest, DropsBuffersForClosedSourcesAndRefusesCancelledSubmissions)
{
    const auto buffer = test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.5f; });
    // Nobody has opened this id, yet the helper asserts success: a buffer for a closed source is
    // dropped without an error.
    submit(buffer, "nobody");
    tessaroy::platform::CancellationSource cancelled;
    cancelled.cancel();
    auto stream = open("program");
    auto refused = QCoro::waitFor(engine.submitAudioBuffer(buffer, "program", cancelled.token()));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), AudioProcessingError::Code::cancelled);
    QCoro::waitFor(engine.stopAudioStream("program"));
    // Also proves that the refused buffer was not mixed, since no result comes before the end.
    EXPECT_TRUE(endsWithoutMore(stream));
}

TEST_F(AudioEngineTest, StatisticsComeFromTheLoopThatEnded)
{
    EXPECT_EQ(QCoro::waitFor(engine.getStats()), AudioEngineStats {});
    auto program = open("program");
    auto other = open("other");
    for (int i = 0; i < 3; ++i)
        submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.1f; }), "program");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(nextResult(program));
    // Three blocks have been mixed, but their counts are published only when the source's loop
    // ends, so the statistics still read as empty.
    EXPECT_EQ(QCoro::waitFor(engine.getStats()), AudioEngineStats {});
    QCoro::waitFor(engine.stopAudioStream("program"));
    // Wait for the stream to end before reading the statistics, which are filled in by the loop
    // that has just finished.
    ASSERT_TRUE(endsWithoutMore(program));
    const AudioEngineStats stats = QCoro::waitFor(engine.getStats());
    EXPECT_EQ(stats.buffersProcessed, 3);
    EXPECT_EQ(stats.droppedBuffers, 0);
    EXPECT_EQ(stats.activeSources, 1);

    auto third = open("third");
    QCoro::waitFor(engine.resetStats());
    // Resetting clears the counters but counts the open sources afresh: "other" and "third" make
    // 2.
    EXPECT_EQ(QCoro::waitFor(engine.getStats()), (AudioEngineStats {0, 0.0, 0, 0.0, 2}));
}

TEST_F(AudioEngineTest, MicrophoneBlocksArriveInCaptureOrder)
{
    auto started = QCoro::waitFor(engine.startMicrophoneCapture());
    ASSERT_TRUE(started);
    ASSERT_NE(microphone, nullptr);
    constexpr int blockCount = 200;
    // The thread gets its own copy of the device pointer and does not touch the fixture. It
    // delivers from outside the main thread, as a real device would.
    std::thread deviceThread([input = microphone] {
        for (int block = 0; block < blockCount; ++block) {
            // A failed capture in the middle must neither end the stream nor take a place in it:
            // 200 results are still expected, in order.
            if (block == 7)
                input->deliver(std::unexpected(
                    AudioProcessingError(AudioProcessingError::Code::formatConversionFailed)));
            input->deliver(
                test::floatBuffer(1024, 2, 48000.0, [block](int, int) { return float(block) / 256.0f; }));
        }
    });
    // All 200 blocks are delivered before the first is read, so the stream has to hold them
    // without dropping any.
    deviceThread.join();
    for (int block = 0; block < blockCount; ++block) {
        auto result = nextResult(started->results);
        ASSERT_TRUE(result) << block;
        // The level identifies the block: block 128 has a peak of 0.5 * minus3dB.
        ASSERT_NEAR(result->peakLevel, float(block) / 256.0f * minus3dB, 1e-6f) << block;
    }

    QCoro::waitFor(engine.stopMicrophoneCapture(started->results));
    EXPECT_TRUE(endsWithoutMore(started->results));
}

TEST_F(AudioEngineTest, MicrophoneConsumersShareOneDeviceAndStopIndependently)
{
    auto first = QCoro::waitFor(engine.startMicrophoneCapture());
    ASSERT_TRUE(first);
    // Kept apart from `microphone`, which the factory overwrites at each opening.
    FakeAudioInput* device = microphone;
    auto second = QCoro::waitFor(engine.startMicrophoneCapture());
    ASSERT_TRUE(second);
    EXPECT_EQ(microphoneOpenings, 1);
    const auto block = test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.5f; });
    device->deliver(block);
    EXPECT_TRUE(nextResult(first->results));
    EXPECT_TRUE(nextResult(second->results));

    QCoro::waitFor(engine.stopMicrophoneCapture(second->results));
    EXPECT_TRUE(endsWithoutMore(second->results));
    // One consumer has left and the other remains, so the device must still run and feed the
    // remaining one.
    EXPECT_TRUE(device->isRunning());
    device->deliver(block);
    EXPECT_TRUE(nextResult(first->results));

    // `device` is not used past this stop, because the engine owns the device and need not keep it
    // once nobody reads.
    QCoro::waitFor(engine.stopMicrophoneCapture(first->results));
    EXPECT_TRUE(endsWithoutMore(first->results));
    // The last consumer closed the device: the next one opens it anew.
    EXPECT_EQ(microphoneOpenings, 1);
    ASSERT_TRUE(QCoro::waitFor(engine.startMicrophoneCapture()));
    EXPECT_EQ(microphoneOpenings, 2);
}

TEST_F(AudioEngineTest, JoiningASourceKeepsItsOtherReaders)
{
    auto opened = open("program", Config {1.0f, 1.0f, false, false});
    // Unlike opening a source again, which ends the earlier stream, joining adds a reader beside
    // it.
    auto joined = QCoro::waitFor(engine.joinAudioStream("program"));
    submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.5f; }), "program");
    auto first = nextResult(opened);
    auto second = nextResult(joined);
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(second->peakLevel, 0.5f, 1e-6f); // the opener's settings, not the neutral ones
    EXPECT_EQ(first->peakLevel, second->peakLevel);

    // Dropping the handle is enough for a reader to leave; the opener keeps receiving.
    joined.reset();
    submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.25f; }), "program");
    EXPECT_TRUE(nextResult(opened));

    // Joining an id that nobody has opened opens it, so a reader need not know whether it is the
    // first.
    auto fresh = QCoro::waitFor(engine.joinAudioStream("new"));
    submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.25f; }), "new");
    EXPECT_TRUE(nextResult(fresh));
}

TEST_F(AudioEngineTest, InputsArePulledIntoEveryBlockOfTheirSourceByTheirOwnSettings)
{
    auto stream = open("program");
    auto layer = std::make_shared<tessaroy::platform::AudioFrameFifo>(4096, 2048);
    // The layer is written before the submission because its frames are pulled while the source's
    // block is mixed; written later, they would be missing from this block.
    const auto block = [&](std::size_t layerFrames) {
        layer->write(std::vector<float>(layerFrames * 2, 0.4f));
        submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.1f; }), "program");
        return nextResult(stream);
    };
    // The source's own 0.1 at the centre is 0.0707 a side; the layer's 0.4 comes on top. Gains above
    // one go through the soft limit, not a hard clip.
    const float own = 0.1f * minus3dB;
    struct Case {
        Config settings;
        float left, right, peakLevel;
    };
    // The peak is the louder of the source and its input before they are added, so the first row
    // gives 0.283 and not 0.354. In the fourth row the right side sums to 0.0707 + 1.2 = 1.2707,
    // which the soft limit brings to 0.95 + 0.3207 / 10 = 0.982.
    for (const Case& row : {
             Case {{1.0f, 0.0f, false, false}, own + 0.4f * minus3dB, own + 0.4f * minus3dB, 0.4f * minus3dB},
             Case {{0.5f, -1.0f, false, false}, own + 0.2f, own, 0.2f},
             Case {{2.0f, 1.0f, false, false}, own, own + 0.8f, 0.8f},
             Case {{3.0f, 1.0f, false, false}, own, 0.95f + (own + 1.2f - 0.95f) / 10.0f, 1.2f},
             Case {{2.0f, 0.0f, true, false}, own, own, own},
         }) {
        SCOPED_TRACE(testing::Message() << row.settings.volume << " " << row.settings.pan);
        QCoro::waitFor(engine.setMixInputs("program", {{"layer", layer, row.settings}}));
        const auto result = block(1024);
        ASSERT_TRUE(result && result->outputBuffer);
        const std::vector<float> samples = outputSamples(*result);
        EXPECT_NEAR(samples[0], row.left, 1e-5f);
        EXPECT_NEAR(samples[1], row.right, 1e-5f);
        // Index 2046 is the left sample of the last frame, so the input must have lasted through
        // the whole block.
        EXPECT_NEAR(samples[2046], row.left, 1e-5f);
        EXPECT_NEAR(result->peakLevel, row.peakLevel, 1e-5f);
    }

    // An input that falls short is silent for the rest of the block; without inputs the source is alone.
    QCoro::waitFor(engine.setMixInputs("program", {{"layer", layer, Config {1.0f, -1.0f, false, false}}}));
    auto result = block(512);
    ASSERT_TRUE(result);
    std::vector<float> samples = outputSamples(*result);
    EXPECT_NEAR(samples[2 * 511], own + 0.4f, 1e-5f);
    // Frame 512 is the first one without layer data. The muted row matters here too: its 1024
    // frames must have been consumed although they were not heard, or they would fill this half.
    EXPECT_NEAR(samples[2 * 512], own, 1e-5f);
    QCoro::waitFor(engine.setMixInputs("program", {}));
    result = block(1024);
    ASSERT_TRUE(result);
    EXPECT_NEAR(outputSamples(*result)[0], own, 1e-5f);
    // With the input removed nothing reads from the layer, so the 1024 frames just written are
    // still there.
    EXPECT_EQ(layer->bufferedFrames(), 1024u);
}

TEST_F(AudioEngineTest, TheLocalOutputPlaysWhatTheInputsAddToTheSourceByTheSameMix)
{
    auto stream = open("program");
    auto speakers = std::make_shared<FakeAudioOutput>();
    QCoro::waitFor(engine.setLocalOutput("program", speakers));
    // A movie layer, and the bus's own clip, which its player already plays on the device.
    auto layer = std::make_shared<tessaroy::platform::AudioFrameFifo>(4096, 2048);
    auto busClip = std::make_shared<tessaroy::platform::AudioFrameFifo>(4096, 2048);
    const Config unity {1.0f, 0.0f, false, false};
    // Sets the inputs anew for each block and fills both queues before submitting. The fourth
    // value, true on the clip, marks an input that is already played on the device: it is recorded
    // but kept from the local output.
    const auto block = [&](const Config& layerSettings) {
        QCoro::waitFor(engine.setMixInputs(
            "program", {{"layer", layer, layerSettings}, {"program_media", busClip, unity, true}}));
        layer->write(std::vector<float>(2048, 0.4f));
        busClip->write(std::vector<float>(2048, 0.2f));
        submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.1f; }), "program");
        return nextResult(stream);
    };
    // The microphone's 0.1 and the clip's 0.2 are recorded but not played here; the layer is both.
    const float ownAndClip = 0.3f * minus3dB;
    struct Case {
        Config settings;
        float left, right; // what the speakers play
    };
    for (const Case& row : {
             Case {{1.0f, 0.0f, false, false}, 0.4f * minus3dB, 0.4f * minus3dB},
             Case {{0.5f, -1.0f, false, false}, 0.2f, 0.0f},
             Case {{2.0f, 0.0f, true, false}, 0.0f, 0.0f},
             Case {{3.0f, 1.0f, false, false}, 0.0f, 0.95f + (1.2f - 0.95f) / 10.0f},
         }) {
        SCOPED_TRACE(testing::Message() << row.settings.volume << " " << row.settings.pan);
        const auto result = block(row.settings);
        ASSERT_TRUE(result && result->outputBuffer);
        const std::vector<std::vector<float>> played = speakers->takeBlocks();
        // One mixed block gives one played block, even in the muted row, where the block is
        // silent. takeBlocks also empties the list, so a row does not see the blocks of the one
        // before.
        ASSERT_EQ(played.size(), 1u);
        ASSERT_EQ(played[0].size(), 2048u);
        EXPECT_NEAR(played[0][0], row.left, 1e-5f);
        EXPECT_NEAR(played[0][1], row.right, 1e-5f);
        EXPECT_NEAR(played[0][2047], row.right, 1e-5f);
        const std::vector<float> recorded = outputSamples(*result);
        EXPECT_NEAR(recorded[0], ownAndClip + row.left, 1e-5f);
        // The last row is left out because recording and speakers are limited separately. The
        // speakers get 1.2, limited to 0.975, but the recording sums 1.2 + 0.212 = 1.412, limited
        // to about 0.996, which is not the played value plus 0.212.
        if (row.right < 0.95f) {
            EXPECT_NEAR(recorded[1], ownAndClip + row.right, 1e-5f);
        }
    }

    // Without the output, or without inputs, nothing is played.
    QCoro::waitFor(engine.setLocalOutput("program", nullptr));
    EXPECT_TRUE(block(unity));
    QCoro::waitFor(engine.setLocalOutput("program", speakers));
    QCoro::waitFor(engine.setMixInputs("program", {}));
    submit(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.1f; }), "program");
    EXPECT_TRUE(nextResult(stream));
    // One check covers both blocks, the one mixed without an output and the one mixed without
    // inputs.
    EXPECT_TRUE(speakers->takeBlocks().empty());
}

TEST_F(AudioEngineTest, FailedMicrophoneStartLeavesNoMicrophoneSourceOpen)
{
    // The factory hands this error to the first device it makes and clears it, so the retry below
    // gets a device that starts.
    nextStartError = AudioProcessingError(AudioProcessingError::Code::deviceUnavailable, "No input device.");
    auto started = QCoro::waitFor(engine.startMicrophoneCapture());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code(), AudioProcessingError::Code::deviceUnavailable);
    // The reset counts the open sources afresh, so a microphone source left behind by the failed
    // start would show as 1.
    QCoro::waitFor(engine.resetStats());
    EXPECT_EQ(QCoro::waitFor(engine.getStats()).activeSources, 0);

    auto retried = QCoro::waitFor(engine.startMicrophoneCapture());
    ASSERT_TRUE(retried);
    // `microphone` now points to the second device, because the factory ran again for the retry.
    microphone->deliver(test::floatBuffer(1024, 2, 48000.0, [](int, int) { return 0.5f; }));
    EXPECT_TRUE(nextResult(retried->results));
}

// Every stream still open when the engine goes ends: none is left waiting, nor its loop suspended.
TEST(AudioEngineShutdown, DestroyingTheEngineEndsEveryOpenStream)
{
    // The clock and the stream handles live outside the inner scope, so they outlast the engine
    // and the streams can still be read once it is gone.
    ManualClock clock(0);
    std::vector<AudioEngine::ResultStream> streams;
    {
        AudioEngine engine([] { return std::make_unique<FakeAudioInput>(); }, clock);
        for (const char* id : {"program", "preview"})
            streams.push_back(QCoro::waitFor(engine.createAudioStream(id)));
        auto microphone = QCoro::waitFor(engine.startMicrophoneCapture());
        ASSERT_TRUE(microphone);
        // Keeps the microphone's stream past the scope as well, so shutdown is checked for a
        // device source beside the two opened by id.
        streams.push_back(microphone->results);
    }
    for (const auto& stream : streams)
        EXPECT_TRUE(endsWithoutMore(stream));
}

} // namespace
