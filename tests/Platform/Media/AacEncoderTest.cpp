#include "Platform/Media/AacEncoder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cmath>
#include <vector>

using namespace tessaroy::platform;

namespace {

std::vector<float> stereoTone(int frames)
{
    std::vector<float> samples;
    for (int frame = 0; frame < frames; ++frame) {
        const auto value = float(0.3 * std::sin(2 * M_PI * 440.0 * frame / 48000.0));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

constexpr std::int64_t nanosecondsOf(std::int64_t samples)
{
    return samples * 1'000'000'000 / 48000;
}

} // namespace

TEST(AacEncoder, EncodesFramesOfTheCodecSizeAtFortyEightKilohertzStereo)
{
    auto encoder = AacEncoder::make({});
    ASSERT_TRUE(encoder);
    const AVCodecContext& context = (*encoder)->codecContext();
    EXPECT_EQ(context.frame_size, 1024);
    EXPECT_EQ(context.sample_rate, 48000);
    EXPECT_EQ(context.ch_layout.nb_channels, 2);
    EXPECT_GT(context.extradata_size, 0);

    // Blocks of a size other than the codec's, as a microphone might give them.
    EncodedPackets packets;
    const std::vector<float> block = stereoTone(480);
    for (int index = 0; index < 100; ++index)
        ASSERT_TRUE((*encoder)->encode(block, 48000.0, 2, nanosecondsOf(index * 480), packets));
    ASSERT_TRUE((*encoder)->finish(packets));
    EXPECT_EQ((*encoder)->placedSamples(), 48000);
    std::int64_t duration = 0;
    for (const EncodedPacket& packet : packets)
        duration += packet->duration;
    // 47 whole frames and the padded rest, plus the encoder's own priming frame.
    EXPECT_GE(duration, 48000);
    EXPECT_LE(duration, 48000 + 2 * 1024);
}

TEST(AacEncoder, PlacesSoundByItsTime)
{
    struct Case {
        const char* name;
        std::int64_t secondBlockAt; // samples
        std::int64_t firstBlockAt;
        std::int64_t placedAfterBoth;
    };
    // Blocks of 4800 samples (0.1 s); the tolerance is 40 ms (1920 samples).
    const Case cases[] = {
        {"continuous", 4800, 0, 9600},
        {"small jitter is ignored", 4800 + 100, 0, 9600},
        {"a gap becomes silence", 24000, 0, 28800},
        {"an overlap is cut", 2400, 0, 7200},
        {"sound before the start is cut", 4800 - 480, -480, 9120},
        {"a first block after the start leaves silence before it", 24000 + 4800, 24000, 33600},
    };
    const std::vector<float> block = stereoTone(4800);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto encoder = AacEncoder::make({});
        ASSERT_TRUE(encoder);
        EncodedPackets packets;
        ASSERT_TRUE((*encoder)->encode(block, 48000.0, 2, nanosecondsOf(testCase.firstBlockAt), packets));
        ASSERT_TRUE((*encoder)->encode(block, 48000.0, 2, nanosecondsOf(testCase.secondBlockAt), packets));
        EXPECT_EQ((*encoder)->placedSamples(), testCase.placedAfterBoth);
    }
}

TEST(AacEncoder, ResamplesOtherRatesAndLayoutsAndRefusesUnusableInput)
{
    auto encoder = AacEncoder::make({});
    ASSERT_TRUE(encoder);
    EncodedPackets packets;
    const std::vector<float> mono(4410, 0.25f);
    for (int index = 0; index < 10; ++index)
        ASSERT_TRUE((*encoder)->encode(mono, 44100.0, 1, std::int64_t(index) * 100'000'000, packets));
    ASSERT_TRUE((*encoder)->finish(packets));
    EXPECT_NEAR(double((*encoder)->placedSamples()), 48000.0, 64.0);

    auto fresh = AacEncoder::make({});
    ASSERT_TRUE(fresh);
    EXPECT_EQ((*fresh)->encode(std::vector<float>(3, 0.0f), 48000.0, 2, 0, packets).error(),
        EncoderError::unusableInput);
    EXPECT_EQ((*fresh)->encode(mono, std::nan(""), 1, 0, packets).error(), EncoderError::unusableInput);
    EXPECT_EQ(AacEncoder::make({48000, 3, 192000, true}).error(), EncoderError::openFailed);
}
