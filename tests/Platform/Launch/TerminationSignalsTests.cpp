#include "Platform/Launch/TerminationFlushes.h"
#include "Platform/Launch/TerminationSignals.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using tessaroy::platform::TerminationFlushes;
using tessaroy::platform::TerminationSignals;

TEST(TerminationSignals, ArriveOnTheEventLoopInsteadOfKillingTheProcess)
{
    QList<int> received;
    {
        // Long enough that a loaded machine never reaches it before this object goes.
        TerminationSignals signals(std::chrono::minutes(5));
        QObject::connect(&signals, &TerminationSignals::terminationRequested,
            [&](int signalNumber) { received << signalNumber; });
        ::raise(SIGTERM);
        ::raise(SIGINT);
        EXPECT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 2; }));
    }
    EXPECT_EQ(received, (QList<int> {SIGTERM, SIGINT}));
}

TEST(TerminationSignals, EndTheProcessAfterTheGraceTimeWhenTheMainThreadNeverClosesDown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationSignals signals(std::chrono::milliseconds(100));
            const TerminationFlushes::Registration flush = TerminationFlushes::add(
                [](TerminationFlushes::Deadline) { std::fputs("flushed before the end\n", stderr); });
            ::raise(SIGTERM);
            // A main thread held up by its work: it never returns to its loop.
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        testing::ExitedWithCode(128 + SIGTERM), "flushed before the end");
}
