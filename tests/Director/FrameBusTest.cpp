/*
 * Drives a frame bus through publishing, subscribing and receiving, on a clock that moves when a
 * test advances it. A published frame is numbered and counted for its source, passes the
 * subscription filters and waits in a mailbox until it is taken or displaced. The tests read both
 * ends, the mailboxes and the bus statistics, and check that the two agree. Each test gets a fresh
 * bus, so numbering begins at 1.
 */
#include "Director/FrameBus.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

namespace tessaroy::director {
namespace {

class FrameBusTest : public ::testing::Test {
protected:
    void publish(const QString& sourceID) { bus.publish(sourceID, nullptr, {}, 0); }

    // Declared before the bus, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    platform::ManualClock clock;
    FrameBus bus {clock};
};

TEST_F(FrameBusTest, NumbersFramesPerSourceAndStartsAgainAfterAReset)
{
    // No subscriber: counted all the same.
    publish("a");
    publish("a");
    publish("b");
    EXPECT_EQ(bus.frameCount("a"), 2u);
    EXPECT_EQ(bus.frameCount("unknown"), 0u);
    EXPECT_EQ(bus.stats().totalFramesPublished, 3u);

    // Earlier frames are not replayed to a new subscriber: two of "a" came before it, so the first
    // one it receives is number 3.
    const auto subscription = bus.subscribe(std::nullopt);
    publish("a");
    EXPECT_EQ(subscription.mailbox->tryReceive()->frameNumber, 3u);
    bus.resetStats();
    publish("a");
    EXPECT_EQ(subscription.mailbox->tryReceive()->frameNumber, 1u);
    EXPECT_EQ(bus.stats().totalFramesPublished, 1u);
    EXPECT_EQ(bus.subscriberCount(), 1);
}

TEST_F(FrameBusTest, FiltersDecideWhoReceivesAFrame)
{
    const auto everything = bus.subscribe(std::nullopt);
    // An empty set is a filter that matches no source, whereas nullopt matches every source.
    const auto nothing = bus.subscribe(QSet<QString> {});
    const auto onlyB = bus.subscribe(QSet<QString> {"b"});
    publish("a");
    EXPECT_EQ(everything.mailbox->tryReceive()->sourceID, "a");
    EXPECT_FALSE(nothing.mailbox->tryReceive());
    EXPECT_FALSE(onlyB.mailbox->tryReceive());

    bus.updateFilter(nothing.id, std::nullopt);
    // An unknown ID is ignored and adds no subscriber: the count at the end is 3 - 1 = 2.
    bus.updateFilter(QUuid::createUuid(), QSet<QString> {});
    publish("b");
    EXPECT_EQ(nothing.mailbox->tryReceive()->sourceID, "b");
    EXPECT_EQ(onlyB.mailbox->tryReceive()->sourceID, "b");

    bus.unsubscribe(onlyB.id);
    bus.unsubscribe(onlyB.id);
    EXPECT_TRUE(onlyB.mailbox->isFinished());
    EXPECT_EQ(bus.subscriberCount(), 2);
}

TEST_F(FrameBusTest, ASlowSubscriberFindsOnlyTheNewestFrameAndTheRestCountAsDropped)
{
    const auto slow = bus.subscribe(std::nullopt);
    for (int frame = 0; frame < 5; ++frame)
        publish("a");
    EXPECT_EQ(slow.mailbox->size(), 1u);
    EXPECT_EQ(slow.mailbox->tryReceive()->frameNumber, 5u);
    EXPECT_EQ(bus.stats().totalFramesDropped, 4u);
    bus.resetStats();
    EXPECT_EQ(bus.stats().totalFramesDropped, 0u);
}

TEST_F(FrameBusTest, AFastSourceIsThinnedWhileEverySlowFrameReachesABusySubscriber)
{
    // The subscriber takes one frame per round; the fast source publishes four a round, the slow
    // one a frame every third round.
    const auto busy = bus.subscribe(std::nullopt);
    QList<std::uint64_t> slowSeen;
    int fastSeen = 0;
    for (int round = 0; round < 30; ++round) {
        for (int frame = 0; frame < 4; ++frame)
            publish("fast");
        if (round % 3 == 0)
            publish("slow");
        const auto frame = busy.mailbox->tryReceive();
        ASSERT_TRUE(frame);
        if (frame->sourceID == "slow")
            slowSeen.append(frame->frameNumber);
        else
            ++fastSeen;
    }
    EXPECT_EQ(slowSeen, (QList<std::uint64_t> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(fastSeen, 20);
    const FrameBusStats stats = bus.stats();
    EXPECT_EQ(stats.framesDroppedBySource.value("slow"), 0u);
    EXPECT_EQ(busy.mailbox->size(), 0u);
    // The 30 rounds publish 120 fast and 10 slow frames. The 30 receives take the 10 slow ones and
    // 20 fast ones, and the mailbox ends empty, so the other 100 fast frames were dropped.
    EXPECT_EQ(stats.framesDroppedBySource.value("fast"), 120u - 20u);
    EXPECT_EQ(stats.totalFramesDropped, stats.framesDroppedBySource.value("fast"));
    EXPECT_EQ(busy.mailbox->droppedCountsBySource(), stats.framesDroppedBySource);
}

TEST_F(FrameBusTest, AWaitingReceiverWakesForTheNextFrameAndEndsWithTheSubscription)
{
    const auto subscription = bus.subscribe(std::nullopt);
    std::vector<std::optional<CVFrame>> received;
    // The mailbox is passed by value so that the coroutine shares its ownership across
    // suspensions. The vector is a reference and must outlive the task, so it is declared before
    // it.
    const auto receiveAll = [](std::shared_ptr<FrameBus::Mailbox> mailbox,
                                std::vector<std::optional<CVFrame>>& into) -> QCoro::Task<> {
        while (true) {
            into.push_back(co_await mailbox->receive());
            if (!into.back())
                co_return;
        }
    };
    // A QCoro task starts at once, so it is already waiting on an empty mailbox when "a" is
    // published.
    auto task = receiveAll(subscription.mailbox, received);
    publish("a");
    ASSERT_TRUE(test::spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0]->sourceID, "a");
    publish("b");
    bus.unsubscribe(subscription.id);
    ASSERT_TRUE(test::spinUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received[1]->sourceID, "b") << "a frame sent before the end is still received";
    EXPECT_FALSE(received[2]);
    publish("c");
    EXPECT_EQ(subscription.mailbox->size(), 0u);
}

TEST_F(FrameBusTest, ASourceIsActiveForLessThanItsTimeout)
{
    EXPECT_FALSE(bus.isSourceActive("a", 1));
    EXPECT_TRUE(bus.stats().activeSources(clock.now()).isEmpty());
    publish("a");
    // The comparison is strict: with a timeout of 0, even a frame published at this very instant
    // is too old. Likewise 999 ms lies within a one-second timeout and 1000 ms does not.
    EXPECT_FALSE(bus.isSourceActive("a", 0));
    clock.advance(std::chrono::milliseconds(999));
    EXPECT_TRUE(bus.isSourceActive("a", 1));
    EXPECT_EQ(bus.stats().activeSources(clock.now()), QStringList {"a"});
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(bus.isSourceActive("a", 1));
    EXPECT_TRUE(bus.stats().activeSources(clock.now()).isEmpty());
}

} // namespace
} // namespace tessaroy::director
