/*
 * Drives the client table of the hub by hand-made ticks, and the clock thread by real time.
 * Clients are registered under ids, a tick given to the manual source comes out as a call to the
 * registered clients, and the source runs only while the table holds an entry. The last test
 * stands apart and counts real ticks from a thread.
 */
#include "Video/DisplayLinkHub.h"
#include "Video/DisplayClockThread.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "Platform/Time/SystemHostClock.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::video;

namespace {

class RecordingClient final : public DisplayLinkClient {
public:
    void displayTick(std::uint64_t hostTime) override { ticks.push_back(hostTime); }
    std::vector<std::uint64_t> ticks;
};

// The hub takes ownership of the source, and the raw pointer stays for ticking it. The order of
// the members matters: source must be set before the initialiser of hub reads it.
struct HubRig {
    ManualDisplayTickSource* source = new ManualDisplayTickSource;
    DisplayLinkHub hub {std::unique_ptr<DisplayTickSource>(source)};
};

} // namespace

TEST(DisplayLinkHub, RunsOnlyWhileClientsExist)
{
    HubRig rig;
    EXPECT_FALSE(rig.hub.isRunning());
    auto a = std::make_shared<RecordingClient>();
    auto b = std::make_shared<RecordingClient>();
    const QUuid idA = rig.hub.registerClient(a);
    EXPECT_TRUE(rig.hub.isRunning());
    const QUuid idB = rig.hub.registerClient(b);
    rig.source->tick(100);
    EXPECT_EQ(a->ticks, std::vector<std::uint64_t> {100});
    EXPECT_EQ(b->ticks, std::vector<std::uint64_t> {100});

    // An id that was never registered removes nothing, so both clients stay.
    rig.hub.unregisterClient(QUuid::createUuid());
    EXPECT_EQ(rig.hub.clientCount(), 2u);
    rig.hub.unregisterClient(idA);
    EXPECT_TRUE(rig.hub.isRunning());
    rig.hub.unregisterClient(idB);
    EXPECT_FALSE(rig.hub.isRunning());
    // With the table empty the source is stopped, and a tick on it reports false.
    EXPECT_FALSE(rig.source->tick(200));

    rig.hub.registerClient(a);
    EXPECT_TRUE(rig.hub.isRunning());
    // Two starts for three registrations: the first of a, and a again after the stop. Registering
    // b found the source running.
    EXPECT_EQ(rig.source->startCount(), 2);
}

TEST(DisplayLinkHub, DropsReleasedClientsAndCountsDoubleRegistrations)
{
    HubRig rig;
    auto twice = std::make_shared<RecordingClient>();
    const QUuid first = rig.hub.registerClient(twice);
    const QUuid second = rig.hub.registerClient(twice);
    EXPECT_NE(first, second);
    rig.source->tick(1);
    EXPECT_EQ(twice->ticks.size(), 2u);
    rig.hub.unregisterClient(first);
    rig.source->tick(2);
    EXPECT_EQ(twice->ticks.size(), 3u);

    // Released without unregistering: never called again, and the hub stops after that refresh.
    std::weak_ptr<RecordingClient> watched = twice;
    // This was the only strong reference. That the object dies here shows that the hub holds its
    // clients weakly.
    twice.reset();
    EXPECT_TRUE(watched.expired());
    rig.source->tick(3);
    EXPECT_EQ(rig.hub.clientCount(), 0u);
    EXPECT_FALSE(rig.hub.isRunning());
}

TEST(DisplayLinkHub, WithoutASourceIsATableOnly)
{
    DisplayLinkHub hub(nullptr);
    auto client = std::make_shared<RecordingClient>();
    EXPECT_FALSE(hub.registerClient(client).isNull());
    EXPECT_EQ(hub.clientCount(), 1u);
    EXPECT_FALSE(hub.isRunning());
}

TEST(DisplayClockThread, TicksWhileStartedWithFutureHostTimes)
{
    auto& clock = platform::SystemHostClock::shared();
    DisplayClockThread thread(clock, 120.0);
    std::atomic<int> ticks {0};
    std::atomic<bool> ahead {true};
    thread.setHandler([&](std::uint64_t hostTime) {
        // The flag is only ever cleared, so one tick whose time has already passed fails the test
        // at the end.
        if (std::int64_t(hostTime) < clock.nowNanoseconds())
            ahead.store(false);
        ticks.fetch_add(1);
    });
    thread.start();
    EXPECT_TRUE(test::spinUntil([&] { return ticks.load() >= 3; }));
    thread.stop();
    const int stopped = ticks.load();
    test::spinFor(std::chrono::milliseconds(40));
    // One tick may have been under way during the stop. At 120 Hz the 40 ms would hold about four
    // more, so a thread still running would go past this limit.
    EXPECT_LE(ticks.load(), stopped + 1);
    EXPECT_TRUE(ahead.load());
}
