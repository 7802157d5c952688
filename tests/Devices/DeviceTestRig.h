// The capture world of a device test: synthetic cameras and microphones, a manual clock and the
// hub, with a device manager built on them.
#pragma once

#include "Devices/DeviceManager.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/fake/FakeAudioInputBackend.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Time/ManualClock.h"

#include <qcoro/qcorotask.h>

namespace tessaroy::test {

struct DeviceTestRig {
    platform::FakeCameraBackend cameras;
    platform::FakeAudioInputBackend audio;
    // Host time starts where a machine that has been up a while would be.
    platform::ManualClock clock {1'000'000'000'000};
    platform::CameraCaptureHub hub {cameras, clock};

    devices::DeviceManager::Dependencies dependencies() { return {cameras, audio, hub, clock, clock}; }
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
