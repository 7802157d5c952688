#include "Platform/Launch/TerminationSignals.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <csignal>

using tessaroy::platform::TerminationSignals;

TEST(TerminationSignals, ArriveOnTheEventLoopInsteadOfKillingTheProcess)
{
    QList<int> received;
    {
        TerminationSignals signals;
        QObject::connect(&signals, &TerminationSignals::terminationRequested,
            [&](int signalNumber) { received << signalNumber; });
        ::raise(SIGTERM);
        ::raise(SIGINT);
        EXPECT_TRUE(tessaroy::test::spinUntil([&] { return received.size() == 2; }));
    }
    EXPECT_EQ(received, (QList<int> {SIGTERM, SIGINT}));
}
