/*
 * Feeds the gate made-up host times and counts how many it lets pass. The lower of content and
 * target rate decides the count, and a long gap must not be made up for afterwards.
 */
#include "Video/FrameRateGate.h"

#include <gtest/gtest.h>

using tessaroy::video::FrameRateGate;

TEST(FrameRateGate, PassesAtTheContentRateOnTheDisplaysTicks)
{
    // The expected count is the length of the run times the lower rate: 300 ticks at 60 Hz are 5
    // s, so 24 a second gives 120.
    const struct {
        double contentFPS;
        double targetFPS;
        double displayHz;
        int ticks;
        int expectedPasses;
    } cases[] = {
        {30, 60, 60, 60, 30},
        {29.97, 60, 60, 60, 30}, // not every third tick
        {24, 60, 60, 300, 120},
        {30, 24, 60, 300, 120}, // the target rate caps the pulls
        {60, 60, 60, 60, 60},
        {60, 60, 120, 120, 60},
        {25, 60, 50, 100, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentFPS << " fps, target " << c.targetFPS << ", " << c.displayHz << " Hz");
        FrameRateGate gate;
        gate.setContentFPS(c.contentFPS);
        gate.setTargetFPS(c.targetFPS);
        int passes = 0;
        const double period = 1e9 / c.displayHz;
        for (int tick = 0; tick < c.ticks; ++tick)
            passes += gate.pass(std::uint64_t(5e9 + tick * period)) ? 1 : 0;
        // One pass more or less depends on where the grid falls against the ticks.
        EXPECT_NEAR(passes, c.expectedPasses, 1);
    }
}

TEST(FrameRateGate, RestartsItsGridAfterAStall)
{
    FrameRateGate gate;
    gate.setContentFPS(30);
    // Rounded up, so that two ticks, 33'333'334 ns, are not short of a thirtieth of a second.
    const std::uint64_t tick = 16'666'667;
    EXPECT_TRUE(gate.pass(1'000'000'000));
    EXPECT_FALSE(gate.pass(1'000'000'000 + tick));
    // Two seconds without ticks: the next one passes, and no burst of catch-up passes follows.
    const std::uint64_t later = 3'000'000'000;
    EXPECT_TRUE(gate.pass(later));
    EXPECT_FALSE(gate.pass(later + tick));
    EXPECT_TRUE(gate.pass(later + 2 * tick));
}
