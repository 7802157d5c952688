/*
 * Covers cancellation tokens and the sleeps that listen to them. A source hands out tokens, and
 * callbacks registered on a token run when the source is cancelled, for as long as their
 * registration lives. Sleeps run on a manual clock, so time moves only when the test advances it.
 */
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Sleep.h"

#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using tessaroy::platform::CancellationSource;
using tessaroy::platform::CancellationToken;
using tessaroy::platform::ManualClock;
using tessaroy::test::spinFor;
using tessaroy::test::spinUntil;

TEST(Cancellation, CallbacksRunOnceOnTheCancellingThreadUnlessUnregistered)
{
    CancellationSource source;
    const auto token = source.token();
    int kept = 0;
    int unregistered = 0;
    std::thread::id callbackThread;
    auto registration = token.onCancel([&] {
        ++kept;
        callbackThread = std::this_thread::get_id();
    });
    {
        // The registration dies at the end of this block, which removes the callback before the
        // cancel.
        auto dropped = token.onCancel([&] { ++unregistered; });
    }
    // The exception must stay inside cancel(): if it left the canceller's thread function,
    // std::terminate would end the process.
    auto throwing = token.onCancel([] { throw std::runtime_error("logged, not fatal"); });
    EXPECT_FALSE(token.isCancelled());

    std::thread canceller([&] {
        source.cancel();
        // The second call must not run the callbacks again, so kept stays at 1.
        source.cancel();
    });
    // Read before join(), because a joined std::thread no longer reports the id of the thread it
    // ran.
    const auto cancellerId = canceller.get_id();
    canceller.join();

    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(unregistered, 0);
    EXPECT_EQ(callbackThread, cancellerId);

    int late = 0;
    auto lateRegistration = token.onCancel([&] { ++late; });
    EXPECT_EQ(late, 1); // already cancelled: runs at once

    // A token without a source cannot be cancelled, so its callback is not run and late stays at
    // 1.
    CancellationToken never;
    auto none = never.onCancel([&] { ++late; });
    EXPECT_FALSE(never.isCancelled());
    EXPECT_EQ(late, 1);
}

namespace {

QCoro::Task<> sleepInto(
    ManualClock* clock, std::chrono::nanoseconds duration, CancellationToken token, std::optional<bool>* out)
{
    // Stores true if the full time passed and false if the sleep was cancelled. Until then the
    // optional is empty, which is how the test sees that a sleep is pending.
    out->emplace(co_await tessaroy::platform::sleepFor(*clock, duration, token));
}

} // namespace

TEST(Cancellation, SleepEndsWhenItsTimePassesOrItIsCancelled)
{
    ManualClock clock;
    CancellationSource cancelledLater;
    CancellationSource cancelledBefore;
    cancelledBefore.cancel();

    std::optional<bool> elapsed;
    std::optional<bool> interrupted;
    std::optional<bool> neverStarted;
    sleepInto(&clock, 5s, {}, &elapsed);
    sleepInto(&clock, 5s, cancelledLater.token(), &interrupted);
    sleepInto(&clock, 5s, cancelledBefore.token(), &neverStarted);
    // Checked without spinning the loop: with a token cancelled beforehand the sleep ends before
    // the call returns.
    EXPECT_EQ(neverStarted, false);

    clock.advance(4s);
    // Gives a sleep that woke too early, at 4 of its 5 seconds, the chance to resume and be
    // noticed.
    spinFor(10ms);
    EXPECT_FALSE(elapsed || interrupted);

    cancelledLater.cancel();
    ASSERT_TRUE(spinUntil([&] { return interrupted.has_value(); }));
    EXPECT_EQ(interrupted, false);
    EXPECT_FALSE(elapsed);
    EXPECT_EQ(clock.pendingTimerCount(), 1u); // the interrupted sleep took its timer with it

    // Brings the clock to 4 s + 1 s = 5 s, exactly the duration, which is enough to end the sleep.
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return elapsed.has_value(); }));
    EXPECT_EQ(elapsed, true);
}
