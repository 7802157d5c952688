/*
 * Exercises the lifetime rules between a Signal and the Subscription objects that keep its slots
 * connected. A slot is called until its subscription is cancelled, destroyed or overwritten, or
 * its context object dies. The later tests change connections, or destroy the signal itself, from
 * inside a running emission.
 */
#include "Platform/Observe/Signal.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

using namespace tessaroy::platform;

TEST(SignalTest, CallsSlotsInOrderUntilTheirSubscriptionEnds)
{
    Signal<int> signal;
    std::vector<int> calls;
    auto first = signal.connect([&](int value) { calls.push_back(value); });
    // Held in an optional so that reset() can end the connection by destroying the subscription,
    // while the first one ends through cancel(). After the reset, signal(2) records 2 but no 20.
    std::optional<Subscription> second = signal.connect([&](int value) { calls.push_back(value * 10); });

    signal.emit(1);
    second.reset();
    signal(2);
    first.cancel();
    signal(3);

    EXPECT_EQ(calls, (std::vector<int> {1, 10, 2}));
    EXPECT_EQ(signal.connectionCount(), 0u);
}

TEST(SignalTest, MovedSubscriptionKeepsTheConnectionAndAssignmentDropsTheOldOne)
{
    Signal<> signal;
    int a = 0;
    int b = 0;
    Subscription held = signal.connect([&] { ++a; });
    Subscription moved = std::move(held);
    EXPECT_FALSE(held.isActive());
    signal();
    // Overwriting the subscription disconnects the slot it held, so the second emission raises b
    // and leaves a at 1.
    moved = signal.connect([&] { ++b; });
    signal();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(SignalTest, SkipsSlotWhoseContextIsDestroyed)
{
    Signal<> signal;
    auto context = std::make_unique<QObject>();
    int calls = 0;
    auto subscription = signal.connect(context.get(), [&] { ++calls; });
    signal();
    // The subscription is still alive here; the death of the context alone must remove the
    // connection.
    context.reset();
    signal();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.connectionCount(), 0u);
}

TEST(SignalTest, SlotsMayDisconnectThemselvesAndOthersDuringEmission)
{
    Signal<> signal;
    std::vector<std::string> calls;
    SubscriptionBag bag;
    // Declared ahead of the connections because the first slot reaches both by reference.
    Subscription self;
    Subscription later;
    self = signal.connect([&] {
        calls.push_back("self");
        // The slot goes on using its captures after this, so the emission has to keep the running
        // closure alive although its connection is gone.
        self.cancel();
        later.cancel();
        // Added mid-emission: heard from the next emission on.
        bag += signal.connect([&] { calls.push_back("added"); });
    });
    later = signal.connect([&] { calls.push_back("later"); });
    bag += signal.connect([&] { calls.push_back("stays"); });

    signal();
    signal();

    // The first emission gives "self" and "stays", as "later" was cancelled before its turn. The
    // second gives "stays" and then "added".
    EXPECT_EQ(calls, (std::vector<std::string> {"self", "stays", "stays", "added"}));
}

TEST(SignalTest, SlotMayDestroyTheSignalOwnerDuringEmission)
{
    struct Owner {
        Signal<> changed;
        Subscription subscription;
    };
    auto owner = std::make_unique<Owner>();
    int afterDestroy = 0;
    // Destroys the signal while its own emission is on the stack. The emission must then stop
    // without touching the signal, so the second slot is not called.
    owner->subscription = owner->changed.connect([&] { owner.reset(); });
    Subscription outlives = owner->changed.connect([&] { ++afterDestroy; });

    owner->changed();

    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(afterDestroy, 0);
    outlives.cancel(); // the signal is gone; cancelling must stay harmless
}
