/*
 * Checks how the feed manager turns cameras into live feeds and keeps them in step as cameras
 * come, go and fail. A test calls start to build the device manager and the feeds over fake
 * cameras, then settle to turn the event loop and the manual clock together until a condition
 * holds, since the work waits on both. TearDown releases the feeds first and lets leftover work
 * run out before the device manager goes. Notices of change are counted in changeCount.
 */
#include "Devices/CameraFeedManager.h"
#include "DeviceTestRig.h"
#include "Devices/DiscoveryReport.h"
#include "Platform/Log/LogCapture.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::devices;
using Status = CameraFeed::ConnectionStatus;

namespace {

class CameraFeedManagerTest : public ::testing::Test {
protected:
    void start(std::vector<std::string> cameras)
    {
        // Added unannounced and before the device manager exists, so the initial discovery has to
        // find these cameras; no event reports them.
        for (const auto& id : cameras)
            rig.addCamera(id, false);
        deviceManager = rig.makeManager();
        feeds = std::make_unique<CameraFeedManager>(deviceManager, rig.clock, rig.clock);
        // Connected after construction, so notices sent from the constructor are not counted.
        changes = feeds->objectWillChange.connect([this] { ++changeCount; });
    }

    // Runs the event loop and the manual clock (which ends the start-up waits) until `done`.
    bool settle(const std::function<bool()>& done)
    {
        // The limit is 2000 turns, roughly 4 s of real time and 40 s on the manual clock, after
        // which a condition that does not come true fails the test instead of hanging it.
        for (int turn = 0; turn < 2000; ++turn) {
            // Asked before the first turn, so a condition that already holds leaves the clock
            // where it is. Tests that depend on exact times rely on steps of their own.
            if (done())
                return true;
            test::spinFor(std::chrono::milliseconds(2));
            rig.clock.advance(std::chrono::milliseconds(20));
        }
        // The last turn may have met the condition after it was last asked.
        return done();
    }

    template<class T>
    T settle(QCoro::Task<T>& task)
    {
        // Settling comes first because waitFor does not move the manual clock and could wait for a
        // timer that does not fire. Once the task is ready, waitFor just fetches the result.
        EXPECT_TRUE(settle([&] { return task.isReady(); }));
        return QCoro::waitFor(task);
    }

    void TearDown() override
    {
        // Lets work still on its way (executors, waits on the manual clock) finish before the
        // cameras it may touch go away.
        feeds.reset();
        // Twenty turns of 50 ms move the manual clock on by one second.
        for (int turn = 0; turn < 20; ++turn) {
            test::spinFor(std::chrono::milliseconds(2));
            rig.clock.advance(std::chrono::milliseconds(50));
        }
        deviceManager.reset();
    }

    // Gives true for an empty list as well, so callers check the number of feeds alongside it.
    bool allLive() const
    {
        const auto& list = feeds->activeFeeds.get();
        return std::all_of(list.begin(), list.end(), [](const auto& feed) { return feed->isActive.get(); });
    }

    // Gives null if no listed feed has this device id, which tests use to wait for a feed to
    // appear or vanish.
    std::shared_ptr<CameraFeed> feedOf(const std::string& deviceID)
    {
        for (const auto& feed : feeds->activeFeeds.get()) {
            if (feed->deviceInfo.deviceID == deviceID)
                return feed;
        }
        return nullptr;
    }

    test::DeviceTestRig rig;
    std::shared_ptr<DeviceManager> deviceManager;
    std::unique_ptr<CameraFeedManager> feeds;
    // Counts the notices from published values as well as the throttled ones.
    int changeCount = 0;
    platform::Subscription changes;
};

TEST_F(CameraFeedManagerTest, StartUpDiscoversCamerasAndStartsOneLiveFeedEach)
{
    start({"cam-a", "cam-b"});
    ASSERT_TRUE(
        settle([&] { return feeds->activeFeeds->size() == 2 && !feeds->isDiscovering && allLive(); }));
    ASSERT_EQ(feeds->availableDevices().size(), 2u);
    EXPECT_EQ(feeds->availableDevices()[0], (CameraDevice {"cam-a", "Camera cam-a", "cam-a"}));
    for (const auto& feed : feeds->activeFeeds.get()) {
        EXPECT_EQ(feed->connectionStatus.get(), Status::connected());
        EXPECT_EQ(rig.hub.attachmentCount(feed->deviceInfo.deviceID), 1);
    }
    rig.cameras.deliverFrames("cam-b", 2);
    EXPECT_TRUE(settle([&] { return feedOf("cam-b")->frameCount == 2; }));

    // Forcing a refresh finds a camera that arrived unannounced and starts it.
    rig.addCamera("cam-c", false);
    // No event reported cam-c, so without this call the manager would not learn of it.
    auto refresh = feeds->forceRefreshDevices();
    settle(refresh);
    EXPECT_EQ(feeds->activeFeeds->size(), 3u);
    EXPECT_EQ(feeds->availableDevices().size(), 3u);
}

TEST_F(CameraFeedManagerTest, OneFeedPerCameraForEveryCaller)
{
    start({"cam-a"});
    const auto info = *QCoro::waitFor(deviceManager->getCameraDevice("cam-a"));
    // The initial discovery has not run yet: both calls race it and each other.
    auto first = feeds->startFeed(info);
    // QCoro tasks begin at the call, so both requests are under way before the event loop is
    // turned for either.
    auto second = feeds->startFeed(info);
    const auto a = settle(first);
    const auto b = settle(second);
    // Shared pointers compare by address: both callers hold the same feed, not two feeds of one
    // camera.
    EXPECT_EQ(a, b);
    ASSERT_TRUE(settle([&] { return !feeds->isDiscovering; }));
    EXPECT_EQ(feeds->activeFeeds->size(), 1u);
    EXPECT_EQ(feeds->activeFeeds->front(), a);
    EXPECT_EQ(rig.hub.attachmentCount("cam-a"), 1);

    // A listed feed with frames that is not shown live becomes live when asked for again.
    rig.cameras.deliverFrames("cam-a", 1);
    ASSERT_TRUE(settle([&] { return a->frameCount == 1; }));
    // Sets the feed's state back by hand while its capture goes on, so that the next request meets
    // a listed feed with frames that is not live.
    a->connectionStatus = Status::connecting();
    a->isActive = false;
    auto again = feeds->startFeed(info);
    EXPECT_EQ(settle(again), a);
    EXPECT_EQ(a->connectionStatus.get(), Status::connected());
    EXPECT_TRUE(a->isActive);
}

TEST_F(CameraFeedManagerTest, FeedThatFailedStaysListedWithItsError)
{
    start({"cam-a"});
    ASSERT_TRUE(settle([&] { return feeds->activeFeeds->size() == 1; }));
    // A copy of a real camera's info with another id, so the failure comes from looking up the
    // device and not from incomplete data.
    auto stranger = feeds->activeFeeds->front()->deviceInfo;
    stranger.id = stranger.deviceID = "cam-z";
    auto failed = feeds->startFeed(stranger);
    const auto feed = settle(failed);
    EXPECT_EQ(feed->connectionStatus->displayText(), "Error: Device not found: cam-z");
    auto again = feeds->startFeed(stranger);
    EXPECT_EQ(settle(again), feed);
    EXPECT_EQ(feed->connectionStatus->displayText(), "Error: Device not found: cam-z");
}

TEST_F(CameraFeedManagerTest, FollowsCamerasAsTheyComeAndGo)
{
    start({"cam-a"});
    ASSERT_TRUE(settle([&] { return feeds->activeFeeds->size() == 1; }));
    // Held by the test, so the feed can still be examined after the manager has dropped it.
    const auto original = feeds->activeFeeds->front();
    feeds->selectFeedForLiveProduction(original);
    // No frame has been delivered yet, so the selected feed has none to show.
    EXPECT_EQ(feeds->liveProductionFrame(), nullptr);

    rig.addCamera("cam-b");
    ASSERT_TRUE(settle([&] { return feedOf("cam-b") && feedOf("cam-b")->isActive; }));

    const int before = changeCount;
    // The camera is already present, so a second announcement counts as a change of its
    // configuration. Waiting for changeCount to rise makes sure the manager has reacted before the
    // status is checked.
    rig.addCamera("cam-b");
    ASSERT_TRUE(settle([&] { return changeCount > before; }));
    EXPECT_EQ(feedOf("cam-b")->connectionStatus.get(), Status::connected())
        << "a configuration change keeps it";

    rig.cameras.removeCamera("cam-a");
    ASSERT_TRUE(settle([&] { return !feedOf("cam-a"); }));
    EXPECT_EQ(feeds->selectedFeedForLiveProduction.get(), nullptr);
    EXPECT_EQ(original->connectionStatus.get(), Status::disconnected());
    EXPECT_EQ(feeds->activeFeeds->size(), 1u);

    rig.addCamera("cam-a");
    ASSERT_TRUE(settle([&] { return feedOf("cam-a") != nullptr; }));
    // A camera that comes back gets a new feed with a new id; the disconnected one is not revived.
    EXPECT_NE(feedOf("cam-a")->id, original->id);
}

TEST_F(CameraFeedManagerTest, AFeedHeldPastItsManagerEndsItsCaptureWithIt)
{
    start({"cam-a"});
    ASSERT_TRUE(settle([&] { return feeds->activeFeeds->size() == 1 && allLive(); }));
    const auto held = feeds->activeFeeds->front();
    rig.cameras.deliverFrames("cam-a", 1);
    ASSERT_TRUE(settle([&] { return held->frameCount == 1; }));

    // A frame is on its way to the feed's loop as the manager goes.
    rig.cameras.deliverFrames("cam-a", 1);
    feeds.reset();
    EXPECT_FALSE(held->isCapturing());
    EXPECT_EQ(held->connectionStatus.get(), Status::disconnected());
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
    rig.cameras.deliverFrames("cam-a", 2);
    test::spinFor(std::chrono::milliseconds(50));
    // The count was 1 before the manager went. Zero shows that it was cleared and that neither the
    // frame on its way nor the two later ones were added.
    EXPECT_EQ(held->frameCount, 0) << "the loop reads nothing more";
}

TEST_F(CameraFeedManagerTest, ThrottledNoticesEndWithATrailingOne)
{
    start({});
    // Integer division gives 66'666'666 ns, just short of 1/15 s; the added nanosecond takes the
    // step past the end of the interval.
    const auto tick = std::chrono::nanoseconds(1'000'000'000 / 15 + 1);
    // Within 1/15 s of construction: nothing now, one notice at the end of the interval.
    feeds->selectFeedForLiveProduction(nullptr);
    EXPECT_EQ(changeCount, 1) << "the published selection only";
    rig.clock.advance(tick);
    EXPECT_EQ(changeCount, 2);

    // A second without requests puts the next one well past the interval, so it does not have to
    // wait.
    rig.clock.advance(std::chrono::seconds(1));
    changeCount = 0;
    feeds->selectFeedForLiveProduction(nullptr);
    EXPECT_EQ(changeCount, 2) << "published and sent at once";
    rig.clock.advance(std::chrono::milliseconds(10));
    // Each selection is published at once, which takes the count from 2 to 4. The two throttled
    // notices merge into one at the end of the interval, which makes 5.
    feeds->selectFeedForLiveProduction(nullptr);
    feeds->selectFeedForLiveProduction(nullptr);
    EXPECT_EQ(changeCount, 4) << "the two requests wait";
    rig.clock.advance(tick);
    EXPECT_EQ(changeCount, 5) << "and go out once, at the end of the interval";
    rig.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(changeCount, 5);
}

TEST_F(CameraFeedManagerTest, AvailableDevicesAreReturnedNotPublished)
{
    start({"cam-a"});
    ASSERT_TRUE(settle([&] { return feeds->availableDevices().size() == 1; }));
    // Unannounced, so no event can add cam-b to the manager's list while the query runs.
    rig.addCamera("cam-b", false);
    auto available = feeds->getAvailableDevices();
    EXPECT_EQ(settle(available).size(), 2u);
    EXPECT_EQ(feeds->availableDevices().size(), 1u);
}

TEST_F(CameraFeedManagerTest, StoppingAllFeedsEmptiesListAndSelection)
{
    start({"cam-a", "cam-b"});
    ASSERT_TRUE(settle([&] { return feeds->activeFeeds->size() == 2 && allLive(); }));
    feeds->selectFeedForLiveProduction(feeds->activeFeeds->back());
    platform::LogCapture log;
    auto stopping = feeds->stopAllFeeds();
    settle(stopping);
    EXPECT_TRUE(feeds->activeFeeds->empty());
    EXPECT_EQ(feeds->selectedFeedForLiveProduction.get(), nullptr);
    EXPECT_FALSE(rig.hub.isOpen("cam-a"));
    EXPECT_TRUE(log.contains(u"🧹 CameraFeedManager: All feeds stopped and cleaned up"));

    auto report = feeds->debugCameraDetection();
    // Stopping the feeds does not forget the cameras: both are still counted.
    EXPECT_EQ(settle(report).at(1), "- Total cameras: 2") << "the lines printed come back";
    EXPECT_TRUE(log.contains(u"- Total cameras: 2"));
    EXPECT_TRUE(log.contains(u"- Last discovery: 2001-01-01 00:00:00 +0000"));
}

TEST(DiscoveryReport, LinesAndNumbers)
{
    // The time of the last discovery is left unset, which is printed as "Never".
    DeviceDiscoveryStats stats;
    stats.totalCameraDevices = 3;
    stats.connectedCameraDevices = 2;
    stats.discoveryDuration = 0.25;
    EXPECT_EQ(DiscoveryReport::lines(stats),
        (std::vector<std::string> {"Camera Detection Debug:", "- Total cameras: 3", "- Connected cameras: 2",
            "- Last discovery: Never", "- Discovery duration: 0.25s"}));
    const std::pair<double, const char*> numbers[]
        = {{1.0, "1.0"}, {0.0, "0.0"}, {0.1, "0.1"}, {1e-05, "1e-05"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(DiscoveryReport::decimal(value), text);
}

TEST_F(CameraFeedManagerTest, AFeedWhoseStreamEndedShowsWhyAndIsOpenedAgain)
{
    start({"cam-a"});
    ASSERT_TRUE(settle([&] { return feeds->activeFeeds->size() == 1 && allLive(); }));
    const auto feed = feeds->activeFeeds->front();
    const auto info = feed->deviceInfo;
    // One way for a stream to end and the status text the feed must then show; the name marks
    // which case failed.
    struct Case {
        const char* name;
        std::function<void()> end;
        std::string status;
    };
    const Case cases[] = {
        {"failed", [&] { rig.cameras.failStream("cam-a", platform::CaptureError::ioFailed); },
            "Error: " + platform::captureErrorText(platform::CaptureError::ioFailed)},
        {"unplugged",
            [&] {
                // Removed and put back without an announcement, so the feed learns of it from its
                // ended stream alone, stays listed, and finds the camera again when it is
                // restarted.
                rig.cameras.removeCamera("cam-a", false);
                rig.addCamera("cam-a", false);
            },
            "Disconnected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.cameras.deliverFrames("cam-a", 1);
        // In the second round the count is already 1 from the end of the first, so the check is
        // for more than zero and not for an exact number.
        ASSERT_TRUE(settle([&] { return feed->frameCount > 0; }));
        c.end();
        ASSERT_TRUE(settle([&] { return !feed->isActive; }));
        EXPECT_EQ(feed->connectionStatus->displayText(), c.status);
        EXPECT_EQ(feed->currentFrame.get(), nullptr) << "no frozen frame";
        EXPECT_FALSE(feed->isCapturing());

        auto again = feeds->startFeed(info);
        EXPECT_EQ(settle(again), feed);
        EXPECT_EQ(feed->connectionStatus.get(), Status::connected());
        rig.cameras.deliverFrames("cam-a", 1);
        // Exactly 1 shows that the count began anew with the reopened stream.
        ASSERT_TRUE(settle([&] { return feed->frameCount == 1; }));
    }
    EXPECT_EQ(feeds->activeFeeds->size(), 1u);
}

} // namespace
