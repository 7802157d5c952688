/*
 * Checks the older camera record and the list that is filled from the device manager. A record
 * survives the conversion to the newer info and back, and after its first discovery the list
 * changes when a refresh or discovery is asked for, not when a camera is announced.
 */
#include "Devices/CameraDeviceManager.h"
#include "DeviceTestRig.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::devices;

TEST(LegacyCameraDevice, ConvertsBothWaysAndComparesEveryField)
{
    const LegacyCameraDevice device {"id-1", "dev-1", "Cam", "Camera", "046d:082d", "Logitech", true};
    const auto info = device.asCameraDeviceInfo();
    EXPECT_TRUE(info.supportedFormats.empty());
    EXPECT_EQ(LegacyCameraDevice::from(info), device);

    auto unplugged = device;
    unplugged.isConnected = false;
    EXPECT_NE(unplugged, device);
    EXPECT_EQ(std::hash<LegacyCameraDevice> {}(LegacyCameraDevice::from(info)),
        std::hash<LegacyCameraDevice> {}(device));
    EXPECT_EQ(CameraDeviceManager::mockDevices().size(), 2u);
    EXPECT_EQ(CameraDeviceManager::mockDevices()[1].localizedName, "External USB Camera");
}

TEST(CameraDeviceManager, ListsWhatTheDeviceManagerFindsOnRefresh)
{
    test::DeviceTestRig rig;
    rig.addCamera("cam-a", false);
    auto deviceManager = rig.makeManager();
    CameraDeviceManager list(deviceManager);
    // The list starts a discovery by itself. Waiting for isDiscovering to clear as well keeps that
    // one from overlapping the steps below.
    ASSERT_TRUE(test::spinUntil([&] { return list.availableDevices->size() == 1 && !list.isDiscovering; }));
    EXPECT_EQ(list.device("cam-a")->displayName, "Camera cam-a");
    // Lookup goes by id; a display name finds nothing.
    EXPECT_FALSE(list.device("Camera cam-a"));

    rig.addCamera("cam-b");
    // Gives the announcement time to arrive, so that an unchanged list means it was ignored.
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(list.availableDevices->size(), 1u) << "events do not change the list";
    QCoro::waitFor(list.forceRefresh());
    EXPECT_EQ(list.availableDevices->size(), 2u);

    rig.cameras.removeCamera("cam-a", false);
    rig.cameras.removeCamera("cam-b", false);
    QCoro::waitFor(list.discoverDevices());
    EXPECT_TRUE(list.availableDevices->empty());
    EXPECT_FALSE(list.lastDiscoveryError.get());
}
