// The capture world of a device test: synthetic cameras and microphones, a manual clock and the
// hub, with a device manager built on them. It ends after everything made on its devices.
#pragma once

#include "Devices/DeviceManager.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/fake/FakeAudioInputBackend.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace tessaroy::test {

struct DeviceTestRig {
    platform::FakeCameraBackend cameras;
    platform::FakeAudioInputBackend audio;
    // Host time starts where a machine that has been up a while would be.
    platform::ManualClock clock {1'000'000'000'000};
    platform::CameraCaptureHub hub {cameras, clock};
    // Every manager and production made on the devices holds a copy.
    std::shared_ptr<const void> users = std::make_shared<int>();

    // What was made on the devices and is still ending (a production whose clean-up still runs,
    // say) ends before them.
    ~DeviceTestRig()
    {
        EXPECT_TRUE(spinUntil([this] { return users.use_count() == 1; }, std::chrono::seconds(30)))
            << users.use_count() - 1 << " users of the devices left";
    }

    devices::DeviceManager::Dependencies dependencies() { return {cameras, audio, hub, clock, clock, users}; }
    std::shared_ptr<devices::DeviceManager> makeManager()
    {
        return QCoro::waitFor(devices::DeviceManager::create(dependencies()));
    }
    void addCamera(const std::string& id, bool announce = true)
    {
        cameras.addCamera(platform::FakeCameraBackend::camera(id, "Camera " + id), announce);
    }
};

} // namespace tessaroy::test
