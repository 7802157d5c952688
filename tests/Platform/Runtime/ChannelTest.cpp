/*
 * Sends values through channels and checks their order, what is dropped, how waiting receivers end
 * and on which thread they resume. Small coroutines receive and write into structs owned by the
 * test, which spins the event loop until they report that they are done. An empty optional from
 * receive() marks the end of the channel.
 */
#include "Platform/Runtime/Channel.h"

#include "Platform/Runtime/SerialExecutor.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QThread>

#include <thread>
#include <vector>

using tessaroy::platform::Channel;
using tessaroy::platform::ChannelPolicy;
using tessaroy::test::spinUntil;

namespace {

struct Received {
    std::vector<int> values;
    bool ended = false;
    bool allOnExpectedThread = true;
};

// Receives until the channel ends, checking that every resume lands on the thread that started it.
QCoro::Task<> drain(std::shared_ptr<Channel<int>> channel, Received* out)
{
    // The coroutine runs at once when called, so this is the thread of whoever started it.
    QThread* const home = QThread::currentThread();
    while (auto value = co_await channel->receive()) {
        out->values.push_back(*value);
        out->allOnExpectedThread = out->allOnExpectedThread && QThread::currentThread() == home;
    }
    out->ended = true;
}

// The outer optional tells whether receive() has come back at all; the inner one is its answer,
// empty if the channel ended.
QCoro::Task<> receiveOne(std::shared_ptr<Channel<int>> channel, std::optional<std::optional<int>>* out)
{
    // Holds no reference while waiting, so the test can destroy the channel under it.
    auto& ref = *channel;
    // Drops the coroutine's share, which leaves the test's pointer as the only owner, so resetting
    // that one really destroys the channel.
    channel.reset();
    out->emplace(co_await ref.receive());
}

} // namespace

TEST(Channel, FifoDeliversInOrderThenEndsAfterFinish)
{
    auto channel = std::make_shared<Channel<int>>(ChannelPolicy::fifo);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(channel->send(i));
    EXPECT_EQ(channel->size(), 3u);
    // Closes the channel to new values, so send(4) is refused, but the three already queued can
    // still be received.
    channel->finish();
    EXPECT_FALSE(channel->send(4));

    Received received;
    drain(channel, &received);
    ASSERT_TRUE(spinUntil([&] { return received.ended; }));
    EXPECT_EQ(received.values, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(channel->droppedCount(), 0u);
}

TEST(Channel, NewestOnlyKeepsTheNewestUnreadValueAndCountsTheRest)
{
    auto channel = std::make_shared<Channel<int>>(ChannelPolicy::newestOnly);
    for (int i = 1; i <= 5; ++i)
        channel->send(i);
    EXPECT_EQ(channel->size(), 1u);
    // Each send replaces the unread value before it: 1 to 4 are lost and 5 stays, which makes 4
    // drops.
    EXPECT_EQ(channel->droppedCount(), 4u);
    EXPECT_EQ(channel->tryReceive(), 5);
    EXPECT_EQ(channel->tryReceive(), std::nullopt);

    // A waiting receiver takes a value directly, so nothing is dropped.
    Received received;
    drain(channel, &received);
    channel->send(6);
    // Waits until 6 has been read before finishing the channel, so the value and the end are seen
    // as separate steps.
    ASSERT_TRUE(spinUntil([&] { return received.values.size() == 1; }));
    channel->finish();
    ASSERT_TRUE(spinUntil([&] { return received.ended; }));
    EXPECT_EQ(received.values, (std::vector<int> {6}));
    EXPECT_EQ(channel->droppedCount(), 4u);
}

TEST(Channel, PendingReceiveEndsWhenFinishedOrDestroyed)
{
    auto finished = std::make_shared<Channel<int>>();
    auto destroyed = std::make_shared<Channel<int>>();
    std::optional<std::optional<int>> fromFinished;
    std::optional<std::optional<int>> fromDestroyed;
    receiveOne(finished, &fromFinished);
    receiveOne(destroyed, &fromDestroyed);
    // Nothing was sent, so the receiver must still be suspended; otherwise the rest would not test
    // a pending receive.
    EXPECT_FALSE(fromFinished.has_value());

    finished->finish();
    destroyed.reset();
    ASSERT_TRUE(spinUntil([&] { return fromFinished && fromDestroyed; }));
    EXPECT_EQ(*fromFinished, std::nullopt);
    EXPECT_EQ(*fromDestroyed, std::nullopt);
}

TEST(Channel, ValuesSentFromAnotherThreadReachAReceiverOnAnExecutor)
{
    constexpr int count = 2000;
    auto channel = std::make_shared<Channel<int>>(ChannelPolicy::fifo);
    Received received;
    // Atomic because it is set on the executor's thread and polled here. It is stored after the
    // last write to received, so the test may read that struct once it sees true.
    std::atomic<bool> ended = false;
    // Declared after the state its task points to, so it is destroyed before that state.
    tessaroy::platform::SerialExecutor executor(QStringLiteral("channel.receiver"));
    // Starting the coroutine on the executor makes that thread its home, so drain checks that the
    // resumes return there and not to the producer or the main thread.
    executor.post([&] {
        // Everything comes in as parameters, which are copied into the coroutine's frame. Captures
        // would live in the temporary lambda and be gone after the first suspension.
        [](std::shared_ptr<Channel<int>> channel, Received* out, std::atomic<bool>* ended) -> QCoro::Task<> {
            co_await drain(channel, out);
            ended->store(true);
        }(channel, &received, &ended);
    });

    std::thread producer([channel] {
        for (int i = 0; i < count; ++i)
            channel->send(i);
        channel->finish();
    });
    producer.join();
    ASSERT_TRUE(spinUntil([&] { return ended.load(); }));

    ASSERT_EQ(received.values.size(), std::size_t {count});
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(received.values[i], i);
    EXPECT_TRUE(received.allOnExpectedThread);
}

namespace {

QCoro::Task<> receiveInto(std::shared_ptr<tessaroy::platform::Channel<std::shared_ptr<int>>> channel,
    std::shared_ptr<int>* out, bool* done)
{
    if (auto value = co_await channel->receive())
        *out = std::move(*value);
    *done = true;
}

} // namespace

// A value handed through a pending receive is destroyed exactly once.
TEST(Channel, ReceivedValuesAreReleasedExactlyOnce)
{
    using tessaroy::platform::Channel;
    using tessaroy::platform::ChannelPolicy;
    auto channel = std::make_shared<Channel<std::shared_ptr<int>>>(ChannelPolicy::fifo);
    auto value = std::make_shared<int>(3);
    std::shared_ptr<int> received;
    bool done = false;
    {
        // Called before the send, so the receiver is already waiting and the value goes through
        // the pending receive. The task lives in this block, so the coroutine's frame is gone
        // before the owners are counted.
        auto task = receiveInto(channel, &received, &done);
        channel->send(value);
        ASSERT_TRUE(tessaroy::test::spinUntil([&] { return done; }));
    }
    received.reset();
    // Only value itself may still own the int. A copy left behind in the channel or the coroutine
    // would make the count 2.
    EXPECT_EQ(value.use_count(), 1);
}
