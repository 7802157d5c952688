/*
 * Drives ManualClock by hand and checks which callbacks run, in which order and at what clock
 * reading. Time moves only through advance(), which steps through the due timers, so the results
 * are exact and need no waiting. Timers live as long as their TimerHandle, and therefore the tests
 * keep every handle in a variable.
 */
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using tessaroy::platform::ManualClock;
using tessaroy::platform::TimerHandle;

TEST(ManualClock, FiresTimersInDueOrderAtTheirOwnTimes)
{
    ManualClock clock(1'000);
    std::vector<std::string> fired;
    auto record = [&](std::string name) {
        // The name is copied because the parameter is gone when the callback runs. The clock is
        // read at that moment, so each entry shows the time the timer fired at.
        return [&, name] { fired.push_back(name + "@" + std::to_string(clock.nowNanoseconds())); };
    };
    auto late = clock.scheduleOnce(300ns, record("late"));
    auto tick = clock.scheduleRepeating(100ns, record("tick"));
    auto tie = clock.scheduleOnce(
        200ns, record("tie")); // due with the tick at 1200, after it: ties fire in scheduling order

    clock.advance(50ns);
    EXPECT_TRUE(fired.empty());
    // Goes from 1050 to 1350 in one step. Callbacks must still see their own due times, 1100, 1200
    // and 1300, and not the end of the step. At 1300 "late" precedes the tick because it was
    // scheduled first.
    clock.advance(300ns);
    EXPECT_EQ(
        fired, (std::vector<std::string> {"tick@1100", "tick@1200", "tie@1200", "late@1300", "tick@1300"}));
    EXPECT_EQ(clock.nowNanoseconds(), 1'350);
    EXPECT_FALSE(late.isActive());
    EXPECT_TRUE(tick.isActive());

    tick.cancel();
    EXPECT_FALSE(tick.isActive());
    clock.advance(1s);
    EXPECT_EQ(fired.size(), 5u);
    EXPECT_EQ(clock.pendingTimerCount(), 0u);
}

TEST(ManualClock, CallbacksMayScheduleAndCancelTimers)
{
    ManualClock clock;
    std::vector<std::string> fired;
    // The handles are declared ahead of the callbacks that capture them by reference.
    TimerHandle victim;
    TimerHandle chained;
    TimerHandle self;

    auto killer = clock.scheduleOnce(10ns, [&] {
        fired.push_back("killer");
        victim.cancel();
        // Scheduled while the clock stands at 10, so it is due at 15 and still fires within the
        // same advance to 30. The victim, due at 20, has been cancelled by then.
        chained = clock.scheduleOnce(5ns, [&] { fired.push_back("chained"); });
    });
    victim = clock.scheduleOnce(20ns, [&] { fired.push_back("victim"); });
    self = clock.scheduleRepeating(4ns, [&] {
        fired.push_back("self");
        // The timer would be due again at 8, but losing its handle ends it after one run. The
        // clock has to cope with the timer going away while its callback is running.
        self = {}; // drops its own handle from inside the callback
    });

    clock.advance(30ns);
    EXPECT_EQ(fired, (std::vector<std::string> {"self", "killer", "chained"}));
    EXPECT_EQ(clock.pendingTimerCount(), 0u);
}

TEST(ManualClock, DestroyedHandleStopsItsTimerAndWallTimeFollowsHostTime)
{
    ManualClock clock;
    int count = 0;
    {
        auto handle = clock.scheduleRepeating(1s, [&] { ++count; });
        clock.advance(2s);
    }
    clock.advance(5s);
    EXPECT_EQ(count, 2);

    const auto start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    clock.setWallTime(start);
    clock.advance(1500ms);
    EXPECT_EQ(clock.now(), start.addMSecs(1500));
    // The clock started at 0 and has advanced by 2 s, 5 s and 1.5 s. Setting the wall time does
    // not move this reading.
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), 8.5);
}
