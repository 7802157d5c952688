/*
 * Checks the arithmetic that turns source blocks into one stereo block, the decoding of raw sample
 * bytes to stereo floats, and the cutting of odd-sized buffers into fixed blocks. The mixing tests
 * feed constant signals, so one expected number per channel holds for the whole block. A source is
 * scaled by its own volume and pan and added to the others, then the sum meets the master volume
 * and a soft limit; levels are taken per source, before the sum. Samples are interleaved, left
 * first. The assembler tests append and take in turn on one assembler, because frames left from
 * one buffer begin the next block.
 */
#include "Audio/AudioBlockMixer.h"
#include "Audio/AudioBlockAssembler.h"
#include "AudioTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace tessaroy::audio;
using tessaroy::platform::MediaTime;
using Config = AudioMixConfiguration::AudioSourceConfig;
using test::minus3dB;

namespace {

// One row of the table: settings and a constant input go in, and one expected value per channel
// plus the peak come out.
struct MixCase {
    const char* name;
    std::map<QString, Config> sources; // "a" is the source being mixed
    float masterVolume;
    float input; // every sample of source "a", both channels
    float left;
    float right;
    // Level after the source's own gain but before the master volume and the limit, so it can
    // exceed both outputs: with the master at 0 they are 0 while the peak stays 0.5.
    float peak;
};

// The braces of a config give volume, pan from -1 (left) to 1 (right), muted and solo. The centre
// costs minus3dB a side, while a full pan gives gains of 1 and 0. The last three rows pin the soft
// limit: up to 0.95 a sample passes unchanged, and what lies above is divided by ten with the sign
// kept. So 1.0 becomes 0.95 + 0.05 / 10 = 0.955, and -2.0 becomes -(0.95 + 1.05 / 10) = -1.055.
const MixCase mixCases[] = {
    {"neutral", {{"a", Config::neutral()}}, 1.0f, 0.5f, 0.5f * minus3dB, 0.5f * minus3dB, 0.5f * minus3dB},
    {"pan full left", {{"a", {1.0f, -1.0f, false, false}}}, 1.0f, 0.5f, 0.5f, 0.0f, 0.5f},
    {"pan full right", {{"a", {1.0f, 1.0f, false, false}}}, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f},
    {"half volume", {{"a", {0.5f, 0.0f, false, false}}}, 1.0f, 0.8f, 0.4f * minus3dB, 0.4f * minus3dB,
        0.4f * minus3dB},
    {"muted", {{"a", {1.0f, 0.0f, true, false}}}, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f},
    {"no settings", {{"other", Config::neutral()}}, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f},
    {"another source solo", {{"a", Config::neutral()}, {"b", {1.0f, 0.0f, false, true}}}, 1.0f, 0.5f, 0.0f,
        0.0f, 0.0f},
    {"own solo beside another", {{"a", {1.0f, -1.0f, false, true}}, {"b", {1.0f, 0.0f, false, true}}}, 1.0f,
        0.5f, 0.5f, 0.0f, 0.5f},
    {"master silent keeps levels", {{"a", {1.0f, -1.0f, false, false}}}, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f},
    {"master halves", {{"a", {1.0f, -1.0f, false, false}}}, 0.5f, 0.5f, 0.25f, 0.0f, 0.5f},
    {"knee stays", {{"a", {1.0f, -1.0f, false, false}}}, 1.0f, 0.95f, 0.95f, 0.0f, 0.95f},
    {"full scale compressed", {{"a", {1.0f, -1.0f, false, false}}}, 1.0f, 1.0f, 0.955f, 0.0f, 1.0f},
    {"above full scale still above", {{"a", {1.0f, 1.0f, false, false}}}, 1.0f, -2.0f, 0.0f, -1.055f, 2.0f},
};

} // namespace

TEST(AudioBlockMixerTest, MixesOneSourceByItsSettings)
{
    for (const MixCase& mixCase : mixCases) {
        SCOPED_TRACE(mixCase.name);
        const std::vector<float> block
            = test::samplesOf(AudioBlockMixer::blockFrameCount, 2, [&](int, int) { return mixCase.input; });
        const AudioMixConfiguration configuration {mixCase.sources, mixCase.masterVolume, 48000.0, 2};
        auto mixed = AudioBlockMixer::mixAudioSources({{"a", block}}, configuration);
        ASSERT_TRUE(mixed);
        ASSERT_EQ(mixed->samples.size(), std::size_t(AudioBlockMixer::blockSampleCount));
        // Steps by two because a frame is a left and a right sample. ASSERT stops at the first
        // wrong frame, so a bad gain gives one message rather than one for each of the 1024
        // frames.
        for (std::size_t i = 0; i < mixed->samples.size(); i += 2) {
            ASSERT_NEAR(mixed->samples[i], mixCase.left, 1e-5f) << "frame " << i / 2;
            ASSERT_NEAR(mixed->samples[i + 1], mixCase.right, 1e-5f) << "frame " << i / 2;
        }
        EXPECT_NEAR(mixed->levels.peak, mixCase.peak, 1e-5f);
        // A constant signal: rms over both channels of the gained source.
        const auto [leftGain, rightGain] = mixCase.peak == 0.0f
            ? std::pair {0.0f, 0.0f}
            : AudioBlockMixer::panGains(mixCase.sources.at("a").volume, mixCase.sources.at("a").pan);
        // Silent rows skip the gain lookup above, which matters for "no settings": its map has no
        // "a", and at() would throw. The silent channel still counts in the mean: full left at 0.5
        // gives 0.5 * sqrt((1 + 0) / 2), about 0.354.
        const float expectedRms
            = std::fabs(mixCase.input) * std::sqrt((leftGain * leftGain + rightGain * rightGain) / 2.0f);
        EXPECT_NEAR(mixed->levels.rms, expectedRms, 1e-5f);
    }
}

TEST(AudioBlockMixerTest, SumsSourcesAndReportsTheLoudest)
{
    const std::vector<float> quiet(AudioBlockMixer::blockSampleCount, 0.2f);
    const std::vector<float> loud(AudioBlockMixer::blockSampleCount, 0.4f);
    const AudioMixConfiguration configuration {
        {{"quiet", {1.0f, -1.0f, false, false}}, {"loud", {1.0f, -1.0f, false, false}}}, 1.0f, 48000.0, 2};
    auto mixed = AudioBlockMixer::mixAudioSources({{"quiet", quiet}, {"loud", loud}}, configuration);
    ASSERT_TRUE(mixed);
    // 0.2 + 0.4 stays under the 0.95 knee, so the plain sum is expected.
    EXPECT_NEAR(mixed->samples[0], 0.6f, 1e-6f);
    // The peak is that of the loudest single source, not of the sum, which would be 0.6.
    EXPECT_NEAR(mixed->levels.peak, 0.4f, 1e-6f);
}

TEST(AudioBlockMixerTest, AddsAnAlreadyMixedSourceAsItIsBesideSourcesMixedByTheirSettings)
{
    // "bus" carries a microphone the microphone's own source has panned; "layer" is raw.
    const std::vector<float> bus(AudioBlockMixer::blockSampleCount, 0.3f * minus3dB);
    const std::vector<float> layer(AudioBlockMixer::blockSampleCount, 0.2f);
    struct Case {
        const char* name;
        Config busSettings, layerSettings;
        float left, right;
    };
    // In the second row the bus ignores its volume of 0.5 and its left pan and adds 0.212 to both
    // sides, while the layer, panned right, adds 0.2 to the right only. The last two rows show
    // that mute and another source's solo still silence the bus; only its gain and pan are left
    // out.
    const Case cases[] = {
        {"centred", Config::neutral(), Config::neutral(), 0.5f * minus3dB, 0.5f * minus3dB},
        {"its own gain and pan left out", {0.5f, -1.0f, false, false}, {1.0f, 1.0f, false, false},
            0.3f * minus3dB, 0.3f * minus3dB + 0.2f},
        {"muted", {1.0f, 0.0f, true, false}, Config::neutral(), 0.2f * minus3dB, 0.2f * minus3dB},
        {"silenced by a solo", Config::neutral(), {1.0f, 0.0f, false, true}, 0.2f * minus3dB,
            0.2f * minus3dB},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const AudioMixConfiguration configuration {
            {{"bus", row.busSettings}, {"layer", row.layerSettings}}, 1.0f, 48000.0, 2};
        // The last argument names the sources that are already mixed. Without it the bus would be
        // panned a second time and lose another 3 dB at the centre.
        auto mixed
            = AudioBlockMixer::mixAudioSources({{"bus", bus}, {"layer", layer}}, configuration, {"bus"});
        ASSERT_TRUE(mixed);
        EXPECT_NEAR(mixed->samples[0], row.left, 1e-6f);
        EXPECT_NEAR(mixed->samples[1], row.right, 1e-6f);
    }
}

TEST(AudioBlockMixerTest, RefusesAnEmptyMix)
{
    auto mixed = AudioBlockMixer::mixAudioSources({}, AudioMixConfiguration::defaultConfiguration());
    ASSERT_FALSE(mixed);
    // Compares the whole error, so changing the message text breaks this test too.
    EXPECT_EQ(mixed.error(), AudioProcessingError::processingFailed("No sources to mix"));
}

TEST(AudioBlockMixerTest, DecodesEveryDeclaredLayoutToStereo)
{
    // Views the values as raw bytes in the machine's own byte order; QByteArray makes its own copy
    // of them.
    auto bytesOf = [](const auto& values) {
        return QByteArray(
            reinterpret_cast<const char*>(values.data()), qsizetype(sizeof(values[0]) * values.size()));
    };
    // Integers are divided by the size of their negative range, so -32768 maps to exactly -1 and
    // 32767 to just under 1.
    const std::vector<std::int16_t> int16Stereo {16384, -32768, -8192, 32767};
    const std::vector<std::int32_t> int32Planar {1 << 30, -(1 << 30), 0, 1 << 29}; // L0 L1 | R0 R1
    const std::vector<float> floatPlanar {0.1f, 0.2f, 0.3f, 0.4f}; // L0 L1 | R0 R1
    const std::vector<float> mono {0.25f, -0.5f};
    const std::vector<float> threeChannels {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    struct DecodeCase {
        const char* name;
        AudioStreamDescription description;
        QByteArray data;
        std::vector<float> expected;
    };
    // A description gives format, interleaved or planar, channel count and rate. Expected values
    // are interleaved stereo: the planar int32 data L0 L1 R0 R1 must come out as L0 R0 L1 R1, that
    // is 0.5, 0, -0.5, 0.25. In the last row 6 bytes hold three int16 samples, one whole frame and
    // half of another, and the half is dropped.
    const DecodeCase cases[] = {
        {"int16 interleaved", {AudioSampleFormat::int16, true, 2, 48000.0}, bytesOf(int16Stereo),
            {0.5f, -1.0f, -0.25f, 32767.0f / 32768.0f}},
        {"int32 planar", {AudioSampleFormat::int32, false, 2, 48000.0}, bytesOf(int32Planar),
            {0.5f, 0.0f, -0.5f, 0.25f}},
        {"float planar", {AudioSampleFormat::float32, false, 2, 48000.0}, bytesOf(floatPlanar),
            {0.1f, 0.3f, 0.2f, 0.4f}},
        {"mono doubled", {AudioSampleFormat::float32, true, 1, 48000.0}, bytesOf(mono),
            {0.25f, 0.25f, -0.5f, -0.5f}},
        {"first two of three", {AudioSampleFormat::float32, true, 3, 48000.0}, bytesOf(threeChannels),
            {0.1f, 0.2f, 0.4f, 0.5f}},
        {"partial frame dropped", {AudioSampleFormat::int16, true, 2, 48000.0}, bytesOf(int16Stereo).left(6),
            {0.5f, -1.0f}},
    };
    for (const DecodeCase& decodeCase : cases) {
        SCOPED_TRACE(decodeCase.name);
        auto buffer = AudioSampleBuffer::make(decodeCase.description, decodeCase.data, MediaTime(0, 48000));
        ASSERT_TRUE(buffer);
        auto stereo = AudioBlockMixer::stereoFrames(AudioBufferWrapper(*buffer, "a"));
        ASSERT_TRUE(stereo);
        // Must be an ASSERT: the loop below indexes `expected` by the decoded size.
        ASSERT_EQ(stereo->size(), decodeCase.expected.size());
        for (std::size_t i = 0; i < stereo->size(); ++i)
            EXPECT_NEAR((*stereo)[i], decodeCase.expected[i], 1e-6f) << "sample " << i;
    }
}

TEST(AudioBlockMixerTest, ReadsABufferWithoutLayoutAsFloatStereoAt48kHz)
{
    // Four floats are 16 bytes, or two stereo frames, so the decoded result equals the input when
    // the default layout is applied.
    const std::vector<float> values {0.1f, 0.2f, 0.3f, 0.4f};
    AudioBufferWrapper wrapper(
        AudioSampleBuffer::withoutDescription(
            QByteArray(reinterpret_cast<const char*>(values.data()), 16), MediaTime(0, 1)),
        "a");
    EXPECT_EQ(wrapper.channelCount, 2);
    EXPECT_EQ(wrapper.sampleRate, 48000.0);
    EXPECT_EQ(*AudioBlockMixer::stereoFrames(wrapper), values);

    // A buffer without sample data can be made; it is the decoding that reports the failure.
    auto empty = AudioSampleBuffer::withoutData({}, MediaTime(0, 1));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(AudioBlockMixer::stereoFrames(AudioBufferWrapper(*empty, "a")));
}

TEST(AudioBlockMixerTest, RefusesLayoutsWithoutChannelsOrUsableRate)
{
    // NaN compares false with every number, so a test for a rate of zero or less would not catch
    // it. 3e9 is finite and positive yet refused, so the rate needs an upper bound as well.
    const AudioStreamDescription bad[] = {
        {AudioSampleFormat::float32, true, 0, 48000.0},
        {AudioSampleFormat::float32, true, -2, 48000.0},
        {AudioSampleFormat::float32, true, 2, 0.0},
        {AudioSampleFormat::float32, true, 2, -44100.0},
        {AudioSampleFormat::float32, true, 2, std::numeric_limits<double>::quiet_NaN()},
        {AudioSampleFormat::float32, true, 2, std::numeric_limits<double>::infinity()},
        {AudioSampleFormat::float32, true, 2, 3e9},
    };
    for (const AudioStreamDescription& description : bad) {
        // The data is not empty, so the refusal comes from the description. It happens when the
        // buffer is made, before any decoding.
        auto buffer = AudioSampleBuffer::make(description, QByteArray(64, '\0'), MediaTime(0, 1));
        ASSERT_FALSE(buffer) << description.channelCount << " channels at " << description.sampleRate;
        EXPECT_EQ(buffer.error().code(), AudioProcessingError::Code::formatConversionFailed);
    }
}

TEST(AudioBlockMixerTest, AssemblesEveryFrameIntoFullBlocks)
{
    AudioBlockAssembler assembler;
    int nextFrame = 0;
    int checkedFrame = 0;
    // Numbers the frames on across calls and writes the number to both channels. The numbers stay
    // below 6144, which a float holds exactly, so drain can compare with EXPECT_EQ.
    auto feed = [&](int frames) {
        assembler.append(
            test::samplesOf(frames, 2, [&](int frame, int) { return float(nextFrame + frame); }), 0);
        nextFrame += frames;
    };
    // Takes blocks until fewer than 1024 frames are left. `checkedFrame` runs on between calls, so
    // a frame lost, repeated or swapped where two buffers meet shows at once.
    auto drain = [&] {
        int blocks = 0;
        while (auto block = assembler.takeBlock()) {
            EXPECT_EQ(block->samples.size(), std::size_t(AudioBlockMixer::blockSampleCount));
            for (std::size_t i = 0; i < block->samples.size(); i += 2)
                EXPECT_EQ(block->samples[i], float(checkedFrame++));
            ++blocks;
        }
        return blocks;
    };
    feed(512);
    EXPECT_EQ(drain(), 0);
    feed(512);
    EXPECT_EQ(drain(), 1);
    // 4800 frames make four blocks and leave 704; the 320 fed next complete the fifth block
    // exactly.
    feed(4800);
    EXPECT_EQ(drain(), 4);
    EXPECT_EQ(assembler.pendingFrameCount(), 4800 - 4 * 1024);
    feed(320);
    EXPECT_EQ(drain(), 1);
    EXPECT_EQ(assembler.pendingFrameCount(), 0);
}

TEST(AudioBlockMixerTest, StampsEachBlockWithItsFirstFramesTime)
{
    constexpr std::int64_t second = 1'000'000'000;
    // Buffers of 480 frames (10 ms) stamped `offsets` away from where their frames fall.
    const struct {
        const char* name;
        std::vector<std::int64_t> offsets;
        std::int64_t secondBlockAt;
    } cases[] = {
        {"exact stamps", {0, 0, 0, 0, 0}, second + 1024 * second / 48000},
        {"jitter is smoothed", {0, 3'000'000, -4'000'000, 2'000'000, 0}, second + 1024 * second / 48000},
        // The fourth buffer comes after a 50 ms gap: the count starts again from its stamp.
        {"a gap is followed", {0, 0, 0, 50'000'000, 50'000'000}, second + 1024 * second / 48000 + 50'000'000},
    };
    // Five buffers hold 2400 frames, so each row yields two blocks and leaves 352 frames. The
    // second block begins at frame 1024, which is 21.333 ms after the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioBlockAssembler assembler;
        std::vector<std::int64_t> stamps;
        for (std::size_t buffer = 0; buffer < c.offsets.size(); ++buffer) {
            const std::int64_t due = second + std::int64_t(buffer) * 10'000'000;
            // 960 samples are 480 stereo frames. In the gap row 416 frames are pending when the
            // fourth buffer arrives, stamped at 80 ms. Counting back 416 / 48000 s, or 8.667 ms,
            // puts the second block at 71.333 ms, so the gap also moves the frames that were
            // waiting.
            assembler.append(std::vector<float>(960, 0.0f), due + c.offsets[buffer]);
            while (auto block = assembler.takeBlock())
                stamps.push_back(block->firstFrameNanoseconds);
        }
        ASSERT_EQ(stamps.size(), 2u);
        EXPECT_EQ(stamps[0], second);
        // Allows 2 ns for rounding, as 1024 frames at 48 kHz are not a whole number of
        // nanoseconds.
        EXPECT_NEAR(double(stamps[1]), double(c.secondBlockAt), 2.0);
    }
}
