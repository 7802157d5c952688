/*
 * Checks that a subscription to the frame bus passes frames on at no more than its target rate and
 * stops once it is released. Frames are published on a manual clock and the Qt event loop is run
 * after each, which lets the handler note the frame numbers that got through.
 */
#include "Director/ThrottledFrameSubscription.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace tessaroy::director {
namespace {

class ThrottledFrameSubscriptionTest : public ::testing::Test {
protected:
    // One frame every 33 ms; each is taken from the mailbox before the next comes.
    void publishFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            bus.publish("cam", nullptr, {}, 0);
            // Without this the frames would pile up undelivered while the clock moves on.
            QCoreApplication::processEvents();
            clock.advance(std::chrono::milliseconds(33));
        }
    }

    platform::ManualClock clock;
    FrameBus bus {clock};
    QList<std::uint64_t> delivered;
    ThrottledFrameSubscription::Handler record
        = [this](const CVFrame& frame) { delivered.append(frame.frameNumber); };
};

TEST_F(ThrottledFrameSubscriptionTest, PassesAFrameOnlyOnePeriodAfterTheLastDelivery)
{
    struct Case {
        double targetFPS;
        QList<std::uint64_t> delivered;
    };
    // Frames come at 0, 33, 66, ... ms: at 10 fps the first one at least 100 ms after a delivery
    // passes; at 0 fps only the first.
    const Case cases[] = {{10, {1, 5, 9}}, {0, {1}}, {60, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.targetFPS);
        // Expected numbers start at 1 in every case, so the bus has to number its frames afresh
        // from here.
        bus.resetStats();
        delivered.clear();
        // A new subscription has no last delivery, so its first frame passes at once. At 10 fps
        // frame 4 comes at 99 ms, just short of the period, and frame 5 at 132 ms passes.
        ThrottledFrameSubscription subscription {bus, test.targetFPS, std::nullopt, record, clock};
        publishFrames(10);
        EXPECT_EQ(delivered, test.delivered);
        EXPECT_EQ(bus.stats().totalFramesDropped, 0u) << "each frame reached the subscription";
    }
    EXPECT_EQ(bus.subscriberCount(), 0) << "released subscriptions leave the bus";
}

TEST_F(ThrottledFrameSubscriptionTest, UnsubscribingEndsDeliveriesAndASecondTimeDoesNothing)
{
    ThrottledFrameSubscription subscription {bus, 30, QSet<QString> {"cam"}, record, clock};
    EXPECT_TRUE(subscription.isSubscribed());
    publishFrames(1);
    subscription.unsubscribe();
    subscription.unsubscribe();
    EXPECT_FALSE(subscription.isSubscribed());
    // Long enough that the 30 fps limit alone would have let another frame through.
    publishFrames(3);
    EXPECT_EQ(delivered, QList<std::uint64_t> {1});
    EXPECT_EQ(bus.subscriberCount(), 0);
}

} // namespace
} // namespace tessaroy::director
