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

TEST(AudioFrameFifo, ReadsInOrderOnceACushionWaitsAndFillsWhatItLacksWithSilence)
{
    AudioFrameFifo fifo(100, 4, 2);
    fifo.write(frames(1, 3));
    fifo.write(frames(4, 2));
    std::vector<float> out(8, -1.0f);
    // Four frames asked for and two more behind them before the first read takes any.
    EXPECT_EQ(fifo.read(out), 0u);
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));
    fifo.write(frames(6, 1));
    EXPECT_EQ(fifo.read(out), 4u);
    EXPECT_EQ(out, frames(1, 4));
    // Once reading, a writer a little behind does not hold the reader up.
    fifo.write(frames(7, 3));
    EXPECT_EQ(fifo.read(out), 4u);
    EXPECT_EQ(out, frames(5, 4));
    EXPECT_EQ(fifo.read(out), 1u);
    EXPECT_EQ(out, (std::vector<float> {9, 9, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fifo.bufferedFrames(), 0u);
    // Run dry, it waits for the cushion again.
    fifo.write(frames(10, 5));
    EXPECT_EQ(fifo.read(out), 0u);
    fifo.write(frames(15, 1));
    EXPECT_EQ(fifo.read(out), 4u);
    EXPECT_EQ(out, frames(10, 4));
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
