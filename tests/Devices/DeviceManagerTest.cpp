/*
 * Checks the device manager's tables of cameras and microphones, its change streams, and its
 * handling of discovery, configuration and capture sessions. Devices change in two ways:
 * announced, so that an event reaches the manager, or silently, so that only a discovery can find
 * the change. Events and enumerations run apart from the test, which therefore spins until a
 * stream or an enumeration count reaches a known state before it looks at results. Held
 * enumerations keep a discovery in progress for as long as a test needs it.
 */
#include "DeviceTestRig.h"
#include "Devices/CameraCaptureSession.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tessaroy;
using namespace tessaroy::devices;

namespace {

using Change = DeviceChangeNotification::ChangeType;

// Takes what is queued now and does not wait for more. A test expecting events must first spin
// until they have arrived, or it would see a shorter list.
std::vector<Change> drain(DeviceManager::ChangeStream& stream)
{
    std::vector<Change> changes;
    while (auto notification = stream.tryReceive())
        changes.push_back(notification->changeType);
    return changes;
}

// Sorted, so that comparisons do not depend on the order in which the manager lists its cameras.
std::vector<std::string> ids(const std::vector<CameraDeviceInfo>& cameras)
{
    std::vector<std::string> result;
    for (const auto& camera : cameras)
        result.push_back(camera.id);
    std::sort(result.begin(), result.end());
    return result;
}

class DeviceManagerTest : public ::testing::Test {
protected:
    DeviceManagerTest()
    {
        // Put in place silently before the manager exists, so that its discovery at startup has to
        // find the devices.
        rig.addCamera("cam-a", false);
        rig.addCamera("cam-b", false);
        rig.audio.setAudioInputs({{"mic-1", "Built-in Microphone", std::nullopt, true, 0}}, false);
        manager = rig.makeManager();
    }

    test::DeviceTestRig rig;
    std::shared_ptr<DeviceManager> manager;
};

TEST_F(DeviceManagerTest, StartupDiscoversCamerasAndMicrophonesWithStats)
{
    const auto cameras = QCoro::waitFor(manager->getCameraDevices());
    EXPECT_EQ(ids(cameras), (std::vector<std::string> {"cam-a", "cam-b"}));
    ASSERT_EQ(cameras[0].supportedFormats.size(), 2u);
    EXPECT_EQ(cameras[0].supportedFormats[0].id, "2037741171_640x480");
    EXPECT_EQ(cameras[0].manufacturer, "Tessaroy Test Cameras");
    EXPECT_EQ(QCoro::waitFor(manager->getAudioDevices()).size(), 1u);
    EXPECT_EQ(QCoro::waitFor(manager->getCameraDevice("cam-b"))->displayName, "Camera cam-b");
    EXPECT_FALSE(QCoro::waitFor(manager->getCameraDevice("cam-z")));
    EXPECT_EQ(QCoro::waitFor(manager->getAudioDevice("mic-1"))->displayName, "Built-in Microphone");

    const auto stats = QCoro::waitFor(manager->getDiscoveryStats());
    EXPECT_EQ(stats.totalCameraDevices, 2);
    EXPECT_EQ(stats.connectedCameraDevices, 2);
    EXPECT_EQ(stats.totalAudioDevices, 1);
    EXPECT_EQ(stats.connectedAudioDevices, 1);
    EXPECT_EQ(stats.lastDiscoveryTime, rig.clock.now());
    EXPECT_GE(stats.discoveryDuration, 0.0);

    const auto permissions = QCoro::waitFor(manager->getPermissionStatus());
    EXPECT_EQ(permissions.camera, AuthorizationStatus::authorized);
    EXPECT_EQ(permissions.microphone, AuthorizationStatus::authorized);
}

TEST_F(DeviceManagerTest, DiscoveryPublishesAddedThenRemovedToEverySubscriber)
{
    auto first = QCoro::waitFor(manager->deviceChangeNotifications());
    auto second = QCoro::waitFor(manager->deviceChangeNotifications());

    ASSERT_TRUE(QCoro::waitFor(manager->discoverDevices()));
    EXPECT_TRUE(drain(*first).empty()) << "nothing changed";

    // Changes behind the manager's back, found by the next discovery.
    rig.cameras.removeCamera("cam-a", false);
    rig.addCamera("cam-c", false);
    // Sets this discovery's time apart from that of the earlier ones; without it the last check
    // could not tell them apart.
    rig.clock.advance(std::chrono::seconds(3));
    const auto result = QCoro::waitFor(manager->discoverDevices());
    ASSERT_TRUE(result);
    EXPECT_EQ(ids(result->cameras), (std::vector<std::string> {"cam-b", "cam-c"}));

    // Added comes first although cam-a was removed before cam-c appeared: the order is that of
    // publishing, not of the changes. Index 1 relies on cam-b, already known, being listed before
    // cam-c.
    const auto expected = std::vector<Change> {
        DeviceChangeNotification::Added {result->cameras[1]}, DeviceChangeNotification::Removed {"cam-a"}};
    EXPECT_EQ(drain(*first), expected);
    EXPECT_EQ(drain(*second), expected);
    EXPECT_EQ(QCoro::waitFor(manager->getDiscoveryStats()).lastDiscoveryTime, rig.clock.now());
}

TEST_F(DeviceManagerTest, ConnectAndDisconnectEventsChangeTheTables)
{
    rig.addCamera("early");
    auto stream = QCoro::waitFor(manager->deviceChangeNotifications());
    EXPECT_TRUE(drain(*stream).empty()) << "events before the subscription are not replayed";

    rig.addCamera("cam-c");
    // The same id again is not a second camera: the table keeps one cam-c and the stream reports
    // ConfigurationChanged.
    rig.addCamera("cam-c");
    rig.cameras.removeCamera("cam-b");
    // A disconnect for a camera the tables never had is passed on as well.
    Q_EMIT rig.cameras.cameraDisconnected("never-seen");
    rig.audio.setAudioInputs({{"mic-2", "USB Microphone", "Acme", true, platform::fourCharCode("usb ")}});

    // Four, not five: cam-c added, cam-c changed, cam-b removed and never-seen removed, while the
    // microphone change adds nothing.
    ASSERT_TRUE(test::spinUntil([&] { return stream->size() == 4; }));
    const auto changes = drain(*stream);
    ASSERT_TRUE(std::holds_alternative<DeviceChangeNotification::Added>(changes[0]));
    EXPECT_EQ(std::get<DeviceChangeNotification::Added>(changes[0]).device.id, "cam-c");
    EXPECT_EQ(std::get<DeviceChangeNotification::ConfigurationChanged>(changes[1]).device.id, "cam-c");
    EXPECT_EQ(changes[2], Change(DeviceChangeNotification::Removed {"cam-b"}));
    EXPECT_EQ(changes[3], Change(DeviceChangeNotification::Removed {"never-seen"}));

    EXPECT_EQ(ids(QCoro::waitFor(manager->getCameraDevices())),
        (std::vector<std::string> {"cam-a", "cam-c", "early"}));
    const auto audio = QCoro::waitFor(manager->getAudioDevices());
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0].id, "mic-2");
    EXPECT_EQ(stream->size(), 0u) << "microphones publish nothing";
}

TEST_F(DeviceManagerTest, UnforcedDiscoveryDuringADiscoveryAnswersAtOnceAndForcedOneRuns)
{
    rig.cameras.holdEnumeration();
    // Startup has already enumerated, so the counts below are taken relative to this one.
    const int before = rig.cameras.enumerationCount();
    auto running = manager->discoverDevices();
    ASSERT_TRUE(test::spinUntil([&] { return rig.cameras.enumerationCount() == before + 1; }));

    // Added silently while the enumeration is held. The unforced answer lacks it, which shows that
    // it comes from the tables and not from the backend.
    rig.addCamera("cam-c", false);
    const auto statsBefore = QCoro::waitFor(manager->getDiscoveryStats());
    const auto answer = QCoro::waitFor(manager->discoverDevices(false));
    ASSERT_TRUE(answer);
    EXPECT_EQ(ids(answer->cameras), (std::vector<std::string> {"cam-a", "cam-b"}));
    EXPECT_EQ(rig.cameras.enumerationCount(), before + 1);

    // Starts a second enumeration while the first is still held. It begins after cam-c was added,
    // so its result must list that camera.
    auto forced = manager->discoverDevices(true);
    ASSERT_TRUE(test::spinUntil([&] { return rig.cameras.enumerationCount() == before + 2; }));
    EXPECT_EQ(QCoro::waitFor(manager->getDiscoveryStats()).lastDiscoveryTime, statsBefore.lastDiscoveryTime);

    rig.cameras.releaseEnumeration();
    EXPECT_EQ(ids(QCoro::waitFor(forced)->cameras), (std::vector<std::string> {"cam-a", "cam-b", "cam-c"}));
    EXPECT_TRUE(QCoro::waitFor(running));

    // With both finished, an unforced call discovers again.
    QCoro::waitFor(manager->discoverDevices(false));
    // The three are the held discovery, the forced one and this one; the unforced call answered
    // from the tables added none.
    EXPECT_EQ(rig.cameras.enumerationCount(), before + 3);
}

TEST_F(DeviceManagerTest, ADiscoveryTheManagerOutlivesEndsCancelledWithoutTouchingItOrTheBackend)
{
    rig.cameras.holdEnumeration();
    const int before = rig.cameras.enumerationCount();
    auto running = manager->discoverDevices(true);
    ASSERT_TRUE(test::spinUntil([&] { return rig.cameras.enumerationCount() == before + 1; }));

    // The enumeration ends while, or before, the manager ends; either way not after it.
    std::thread release([&] { rig.cameras.releaseEnumeration(); });
    // Has to wait for the held enumeration, so the release comes from another thread; placed after
    // this line on the same thread, it would never be reached.
    manager.reset();
    EXPECT_FALSE(rig.cameras.isEnumerating());
    release.join();

    const auto discovery = QCoro::waitFor(running);
    ASSERT_FALSE(discovery);
    EXPECT_TRUE(discovery.error().isCancellation());
}

TEST_F(DeviceManagerTest, CancelledCallsChangeNothing)
{
    platform::CancellationSource source;
    source.cancel();
    // Makes the tables out of date on purpose: a discovery that ran despite the cancelled token
    // would leave one camera, so finding two below proves that nothing was applied.
    rig.cameras.removeCamera("cam-a", false);
    const auto discovery = QCoro::waitFor(manager->discoverDevices(true, source.token()));
    ASSERT_FALSE(discovery);
    EXPECT_TRUE(discovery.error().isCancellation());
    EXPECT_EQ(QCoro::waitFor(manager->getCameraDevices()).size(), 2u);
    // cam-b is in the tables, so the error can come from the token and not from a failed lookup.
    EXPECT_TRUE(QCoro::waitFor(manager->createCameraCaptureSession("cam-b", {}, source.token()))
                    .error()
                    .isCancellation());
}

TEST_F(DeviceManagerTest, ConfiguresFormatAndExactFrameDuration)
{
    VideoFormatInfo hd;
    // Fractions are dropped, not rounded: 1280.9 has to match a width of 1280, where rounding
    // would look for 1281.
    hd.dimensions = {1280.9, 720.2};
    const auto configured = QCoro::waitFor(manager->configureCameraDevice("cam-a", hd, 29.97));
    ASSERT_TRUE(configured);
    EXPECT_EQ(configured->activeFormat.id, "1684890161_1280x720");
    EXPECT_EQ(configured->activeVideoMinFrameDuration.value, 1001);
    EXPECT_EQ(configured->activeVideoMinFrameDuration.timescale, 30000);
    EXPECT_EQ(configured->activeVideoMaxFrameDuration, configured->activeVideoMinFrameDuration);

    // A size the camera lacks keeps the format; the rate still applies.
    VideoFormatInfo odd;
    odd.dimensions = {1000, 1000};
    const auto unchanged = QCoro::waitFor(manager->configureCameraDevice("cam-a", odd, 30.0));
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->activeFormat.id, "1684890161_1280x720");
    // The call before left 1001/30000, so 1/30 shows that the new rate was applied although no
    // format matched.
    EXPECT_EQ(unchanged->activeVideoMinFrameDuration, platform::MediaTime(1, 30));

    EXPECT_EQ(QCoro::waitFor(manager->configureCameraDevice("cam-z", {}, {})).error().localizedDescription(),
        "Device not found: cam-z");
    // A rate of zero has no frame duration, so the call is refused.
    EXPECT_FALSE(QCoro::waitFor(manager->configureCameraDevice("cam-a", {}, 0.0)));
}

TEST_F(DeviceManagerTest, SessionsOnlyForDiscoveredCameras)
{
    // The backend has this camera but the manager's tables do not, and the tables decide.
    rig.addCamera("undiscovered", false);
    const auto missing = QCoro::waitFor(manager->createCameraCaptureSession("undiscovered"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().localizedDescription(), "Device not found: undiscovered");

    const auto first = QCoro::waitFor(manager->createCameraCaptureSession("cam-a"));
    const auto second = QCoro::waitFor(manager->createCameraCaptureSession("cam-a"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->session, second->session);
    // Both results must stay alive up to here. Two sessions attach to the hub, which opens the
    // camera once and shares it between them.
    EXPECT_EQ(rig.hub.attachmentCount("cam-a"), 2);
    EXPECT_EQ(rig.cameras.openCount("cam-a"), 1);
}

TEST_F(DeviceManagerTest, TeardownFinishesOpenChangeStreams)
{
    auto stream = QCoro::waitFor(manager->deviceChangeNotifications());
    manager.reset();
    // The test's own pointer keeps the stream alive past the manager, so a reader can still learn
    // that nothing more will come.
    EXPECT_TRUE(stream->isFinished());
}

} // namespace
