#include "Platform/Media/AudioFrameFifo.h"

#include <gtest/gtest.h>

#include <vector>

using tessaroy::platform::AudioFrameFifo;

namespace {

// Frames numbered from `first`, both channels carrying the number.
std::vector<float> frames(int first, int count)
{
    std::vector<float> samples;
    for (int frame = first; frame < first + count; ++frame)
        samples.insert(samples.end(), {float(frame), float(frame)});
    return samples;
}

} // namespace

TEST(AudioFrameFifo, ReadsInOrderAndFillsWhatItLacksWithSilence)
{
    AudioFrameFifo fifo(100, 100);
    fifo.write(frames(1, 3));
    fifo.write(frames(4, 2));
    std::vector<float> out(8, -1.0f);
    EXPECT_EQ(fifo.read(out), 4u);
    EXPECT_EQ(out, frames(1, 4));
    EXPECT_EQ(fifo.read(out), 1u);
    EXPECT_EQ(out, (std::vector<float> {5, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fifo.bufferedFrames(), 0u);
}

TEST(AudioFrameFifo, KeepsItsDelayBoundedOnBothSides)
{
    // Nobody reads: the newest `capacity` frames stay, even from one write larger than the fifo.
    AudioFrameFifo fifo(10, 4);
    fifo.write(frames(1, 8));
    fifo.write(frames(9, 4));
    EXPECT_EQ(fifo.bufferedFrames(), 10u);
    fifo.write(frames(13, 25));
    EXPECT_EQ(fifo.bufferedFrames(), 10u);

    // A read leaves at most the slack behind it: the oldest are skipped, so the delay shrinks to it.
    std::vector<float> out(4);
    EXPECT_EQ(fifo.read(out), 2u);
    EXPECT_EQ(out, frames(32, 2));
    EXPECT_EQ(fifo.bufferedFrames(), 4u);
    EXPECT_EQ(fifo.read(out), 2u);
    EXPECT_EQ(out, frames(34, 2));
}
