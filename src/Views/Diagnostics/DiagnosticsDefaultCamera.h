// The camera that the diagnostics testing "the default camera" use: the first connected camera
// in the device manager's table. Main thread.
#pragma once

#include "Devices/CameraDeviceInfo.h"
#include "Platform/Runtime/Task.h"

#include <memory>
#include <optional>

namespace tessaroy::devices {
class DeviceManager;
}

namespace tessaroy::views {

QCoro::Task<std::optional<devices::CameraDeviceInfo>> diagnosticsDefaultCamera(
    std::shared_ptr<devices::DeviceManager> deviceManager);

} // namespace tessaroy::views
