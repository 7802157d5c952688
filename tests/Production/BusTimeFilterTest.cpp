/*
 * Checks which reported playback positions BusTimeFilter lets through during seeks, plain play and
 * loop restarts. Each report is a position, the time it arrived and whether the bus is playing. An
 * accepted position becomes the baseline for judging the next, so the order of calls within a test
 * matters.
 */
#include "Production/BusTimeFilter.h"

#include <gtest/gtest.h>

using tessaroy::production::BusTimeFilter;

TEST(BusTimeFilterTest, SeekSuppressionAndTargetRules)
{
    BusTimeFilter filter;
    filter.beginSeek(10.0, 100.0);
    // The target stands as the last time as soon as the seek begins, before any report is
    // accepted.
    EXPECT_EQ(filter.lastTime(), 10.0);
    EXPECT_FALSE(filter.accept(4.0, 100.0, true)) << "during the seek";
    filter.completeSeek(100.0);
    // The position is exactly the target here, so only the 0.19 s since completion can cause the
    // rejection.
    EXPECT_FALSE(filter.accept(10.0, 100.19, true)) << "inside the 0.2 s window";
    EXPECT_FALSE(filter.accept(9.9, 100.3, true)) << "still below the target by more than 0.05 s";
    EXPECT_TRUE(filter.seekTarget());
    EXPECT_TRUE(filter.accept(9.96, 100.3, true)) << "within the margin: the target is reached";
    EXPECT_FALSE(filter.seekTarget());
    EXPECT_EQ(filter.lastTime(), 9.96);
}

TEST(BusTimeFilterTest, BackJumpsRejectedOnlyWhilePlaying)
{
    struct Case {
        double last;
        double report;
        bool isPlaying;
        bool accepted;
    };
    // While playing, 0.2 s back passes and 0.3 s back does not; paused, even 4 s back passes.
    const Case cases[] = {
        {5.0, 4.8, true, true},
        {5.0, 4.7, true, false},
        {5.0, 1.0, false, true},
        {5.0, 5.5, true, true},
    };
    for (const auto& each : cases) {
        BusTimeFilter filter;
        ASSERT_TRUE(filter.accept(each.last, 0, false));
        EXPECT_EQ(filter.accept(each.report, 0, each.isPlaying), each.accepted) << each.report;
    }
}

TEST(BusTimeFilterTest, LoopRestartIsFollowedAtOnce)
{
    BusTimeFilter filter;
    ASSERT_TRUE(filter.accept(1.9, 0, true));
    EXPECT_FALSE(filter.accept(0.02, 0, true)) << "a plain jump back is a stale report";
    // The report before and after is identical, so the restart alone changes the answer.
    filter.restartFromZero(0);
    EXPECT_TRUE(filter.accept(0.02, 0, true));
}

TEST(BusTimeFilterTest, ReportsFromBeforeARequestAreNotPublished)
{
    // A player reports where it was until it has applied the request: far beyond the new position.
    BusTimeFilter seekBack;
    ASSERT_TRUE(seekBack.accept(9.5, 100.0, true));
    seekBack.beginSeek(0.0, 100.0);
    seekBack.completeSeek(100.0);
    EXPECT_FALSE(seekBack.accept(9.6, 100.3, true)) << "the old position after a seek back";
    EXPECT_TRUE(seekBack.accept(0.1, 100.35, true)) << "the player seen at the target";
    EXPECT_TRUE(seekBack.accept(0.12, 100.37, true));

    BusTimeFilter loop;
    ASSERT_TRUE(loop.accept(3.95, 50.0, true));
    loop.restartFromZero(50.0, 2.0);
    EXPECT_FALSE(loop.accept(4.0, 50.02, true)) << "the end of the item after the restart";
    EXPECT_TRUE(loop.accept(0.04, 50.02, true));
    // At rate 2.0, 0.5 s after the restart gives exactly 1.0.
    EXPECT_TRUE(loop.accept(1.0, 50.5, true)) << "twice the rate for half a second";
}
