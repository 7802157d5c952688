/*
 * Checks the shared scheduler on a real Qt event loop, with short timers and helpers that spin the
 * loop. Nothing fires until the loop runs, so each test schedules first, spins until the expected
 * callback, then spins a little longer to catch one that should not come.
 */
#include "Platform/Time/QtScheduler.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tessaroy::platform::QtScheduler;
using tessaroy::test::spinFor;
using tessaroy::test::spinUntil;

TEST(QtScheduler, OnceFiresOnTheEventLoopAndCancelledTimersDoNot)
{
    auto& scheduler = QtScheduler::shared();
    bool fired = false;
    bool cancelledFired = false;
    auto once = scheduler.scheduleOnce(1ms, [&] { fired = true; });
    auto cancelled = scheduler.scheduleOnce(1ms, [&] { cancelledFired = true; });
    cancelled.cancel();
    EXPECT_FALSE(fired); // never a direct call
    ASSERT_TRUE(spinUntil([&] { return fired; }));
    EXPECT_FALSE(once.isActive());
    // Twenty times the timer's delay, so a timer that had survived cancel() would have had its
    // turn.
    spinFor(20ms);
    EXPECT_FALSE(cancelledFired);
}

TEST(QtScheduler, RepeatingTimerStopsWhenItsCallbackCancelsIt)
{
    auto& scheduler = QtScheduler::shared();
    int count = 0;
    // Declared before it is assigned because the callback captures it by reference and cancels
    // through it.
    tessaroy::platform::TimerHandle handle;
    handle = scheduler.scheduleRepeating(1ms, [&] {
        if (++count == 3)
            handle.cancel();
    });
    ASSERT_TRUE(spinUntil([&] { return count == 3; }));
    spinFor(20ms);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(handle.isActive());
}
