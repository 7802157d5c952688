// The program clock's due times: exact at every rate, a late tick never shifts a stamp, and a rate
// change continues the timeline; on a manual clock, and once on a thread of its own.
#include "Production/ProgramClock.h"

#include "Support/EventLoop.h"

#include "Platform/Time/ManualClock.h"
#include "Platform/Time/SystemHostClock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::ProgramClock;
using production::ProgramTimeline;

namespace {

// The lock matters only where the clock ticks on its own thread. On a manual clock the handlers
// run inside `advance`, so those tests fill and read the lists without it.
struct Served {
    std::mutex mutex;
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> missed;

    // Returns a copy, so the caller can look at it after the lock is gone while ticks go on
    // arriving.
    std::vector<std::int64_t> ticksSoFar()
    {
        std::lock_guard lock(mutex);
        return ticks;
    }
};

} // namespace

TEST(ProgramTimeline, DueTimesAreExactMultiplesOfTheFrameDuration)
{
    const struct {
        // One frame at 60 is cut to 16,666,666 ns, but 216,000 frames must be exactly an hour;
        // adding up the cut value would end 144,000 ns short. 29.97 means 30000/1001, so 30,000
        // frames last 1001 s.
        double rate;
        std::int64_t index;
        std::int64_t offsetNanoseconds;
    } cases[] = {
        {60, 1, 16'666'666}, {60, 60 * 3600, 3600'000'000'000}, {29.97, 30'000, 1001'000'000'000},
        {59.94, 1, 16'683'333}, {25, 7, 280'000'000}, {0, 30, 1'000'000'000}, // no rate: 30
    };
    for (const auto& each : cases) {
        // The start is not zero, so the due times must count from it: frame 0 is due at 5,000
        // itself.
        ProgramTimeline timeline(5'000, each.rate);
        for (std::int64_t n = 0; n < each.index; ++n)
            timeline.advance();
        EXPECT_EQ(timeline.nextDueNanoseconds(), 5'000 + each.offsetNanoseconds)
            << each.rate << " " << each.index;
    }
}

TEST(ProgramClock, ServesEveryDueTimeOnceAndALateTickNeverShiftsAStamp)
{
    platform::ManualClock clock(1'000'000'000);
    Served served;
    bool slow = false;
    ProgramClock programClock(
        QStringLiteral("test.clock"), clock, &clock,
        [&](ProgramClock::Due due) {
            served.ticks.push_back(due.dueNanoseconds);
            // The flag is cleared before the clock moves, so only this one tick is slow and the
            // ones after it run normally.
            if (std::exchange(slow, false))
                clock.advance(45ms);
        },
        [&](ProgramClock::Due due) { served.missed.push_back(due.dueNanoseconds); });
    programClock.start(50);
    clock.advance(20ms); // 0 and 20 ms
    slow = true;
    clock.advance(20ms); // 40 ms, which runs until 85 ms: 60 and 80 are missed
    // The clock goes from 85 to 105 ms, and the tick served still carries 100, its place on the
    // grid.
    clock.advance(20ms); // 100 ms

    const auto at = [](std::int64_t ms) { return 1'000'000'000 + ms * 1'000'000; };
    EXPECT_EQ(served.ticks, (std::vector<std::int64_t> {at(0), at(20), at(40), at(100)}));
    EXPECT_EQ(served.missed, (std::vector<std::int64_t> {at(60), at(80)}));
}

TEST(ProgramClock, ARateChangeContinuesFromTheLastDueTimeAndARestartNeverGoesBack)
{
    platform::ManualClock clock;
    Served served;
    ProgramClock programClock(
        QStringLiteral("test.clock"), clock, &clock, [&](ProgramClock::Due due) { served.ticks.push_back(due.dueNanoseconds); },
        [&](ProgramClock::Due due) { served.missed.push_back(due.dueNanoseconds); });
    programClock.start(50);
    clock.advance(30ms); // 0 and 20 ms
    programClock.start(25);
    // The new 40 ms step counts from the last due time, 20, and not from the change at 30, which
    // would give 70.
    clock.advance(50ms); // 60 ms: the tick after 20 at the new rate
    programClock.stop();
    clock.advance(100ms);
    programClock.start(25);
    // Runs what is due at the present time, 180 ms, without moving the clock. The times at 100 and
    // 140 passed while it was stopped and are not reported as missed.
    clock.advance(0ms);

    EXPECT_EQ(served.ticks, (std::vector<std::int64_t> {0, 20'000'000, 60'000'000, 180'000'000}));
    EXPECT_TRUE(served.missed.empty());
    EXPECT_EQ(programClock.frameDurationNanoseconds(), 40'000'000);
}

TEST(ProgramClock, OnAThreadOfItsOwnTicksOnTheGridOfTheHostClock)
{
    Served served;
    const platform::HostClock& clock = platform::SystemHostClock::shared();
    {
        // With no stepper the handlers run on the clock's own thread, so both take the lock. The
        // inner scope ends the clock before the lists are compared.
        ProgramClock programClock(
            QStringLiteral("test.clock"), clock, nullptr,
            [&](ProgramClock::Due due) {
                std::lock_guard lock(served.mutex);
                served.ticks.push_back(due.dueNanoseconds);
            },
            [&](ProgramClock::Due due) {
                std::lock_guard lock(served.mutex);
                served.missed.push_back(due.dueNanoseconds);
            });
        programClock.start(200);
        ASSERT_TRUE(test::spinUntil([&] { return served.ticksSoFar().size() >= 10; }));
    }
    std::lock_guard lock(served.mutex);
    std::vector<std::int64_t> all = served.ticks;
    // A busy machine may miss some ticks, so only both lists together must fill the grid. Sorting
    // puts the missed times back between the served ones; at a rate of 200 they lie 5 ms apart.
    all.insert(all.end(), served.missed.begin(), served.missed.end());
    std::ranges::sort(all);
    // Every due time five milliseconds after the one before, whether served or missed.
    for (std::size_t n = 1; n < all.size(); ++n)
        EXPECT_EQ(all[n] - all[0], std::int64_t(n) * 5'000'000) << n;
}
