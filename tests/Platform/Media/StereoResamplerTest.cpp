/*
 * Feeds a 997 Hz stereo tone through the resampler, once in one piece and then in chunks, and
 * demands the same samples and a continuous timeline. A resampler carries state from one call to
 * the next, so the chunked runs each get a fresh one and pass their chunks in order. A second test
 * covers input that needs no conversion and rates that give no result.
 */
#include "Platform/Media/StereoResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tessaroy::platform;

namespace {

std::vector<float> tone(int frames, double rate)
{
    // Samples are interleaved, the second channel being the negated first, so the result holds two
    // floats per frame.
    std::vector<float> samples;
    for (int frame = 0; frame < frames; ++frame) {
        const auto value = float(0.5 * std::sin(2 * M_PI * 997.0 * frame / rate));
        samples.push_back(value);
        samples.push_back(-value);
    }
    return samples;
}

} // namespace

TEST(StereoResampler, BuffersOfAnySizeGiveTheSameFramesAsOneBufferAndTellTheirTime)
{
    constexpr double inputRate = 44100.0;
    constexpr std::int64_t start = 2'000'000'000;
    const std::vector<float> input = tone(44100, inputRate);

    StereoResampler whole(48000);
    const std::vector<float> expected = whole.convert(input, inputRate, start)->samples;

    for (const int chunkFrames : {1, 441, 1000, 4410}) {
        SCOPED_TRACE(chunkFrames);
        StereoResampler chunked(48000);
        std::vector<float> joined;
        for (int first = 0; first < 44100; first += chunkFrames) {
            const int frames = std::min(chunkFrames, 44100 - first);
            // Computed from the frame index each time instead of summed, so rounding down to whole
            // nanoseconds never builds up: first = 441 gives start + 10,000,000. The index is
            // widened to 64 bits because the product overflows an int.
            const std::int64_t stamp = start + std::int64_t(first) * 1'000'000'000 / 44100;
            const auto output = chunked.convert(
                std::span(input).subspan(std::size_t(first) * 2, std::size_t(frames) * 2), inputRate, stamp);
            ASSERT_TRUE(output);
            // The output's first frame sits where the frames already given out end.
            const double outputFrame = double(output->firstFrameNanoseconds - start) * 48000.0 / 1e9;
            // The tolerance of 0.01 output frames is about 208 ns, which leaves room for the
            // truncated stamps but not for a frame lost or repeated between chunks.
            ASSERT_NEAR(outputFrame, double(joined.size() / 2), 0.01) << "at input frame " << first;
            joined.insert(joined.end(), output->samples.begin(), output->samples.end());
        }
        ASSERT_EQ(joined.size(), expected.size());
        for (std::size_t i = 0; i < joined.size(); ++i)
            ASSERT_NEAR(joined[i], expected[i], 1e-6f) << "sample " << i;
    }
}

TEST(StereoResampler, PassesTheOutputRateThroughAndRefusesUnusableRates)
{
    StereoResampler resampler(48000);
    const std::vector<float> input = tone(100, 48000.0);
    // Half a hertz off the output rate still counts as equal, so the samples must come back bit
    // for bit and the stamp untouched.
    const auto same = resampler.convert(input, 47999.5, 5);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->samples, input);
    EXPECT_EQ(same->firstFrameNanoseconds, 5);
    for (const double rate : {0.0, -44100.0, std::nan(""), double(INFINITY)})
        EXPECT_FALSE(resampler.convert(input, rate, 0)) << rate;
}
