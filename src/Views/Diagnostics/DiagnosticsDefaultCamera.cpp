/*
 * Awaits the camera list and returns a copy of the match; an empty list and one with only
 * disconnected cameras both give nullopt.
 */
#include "Views/Diagnostics/DiagnosticsDefaultCamera.h"

#include "Devices/DeviceManager.h"

namespace tessaroy::views {

QCoro::Task<std::optional<devices::CameraDeviceInfo>> diagnosticsDefaultCamera(
    std::shared_ptr<devices::DeviceManager> deviceManager)
{
    const std::vector<devices::CameraDeviceInfo> cameras = co_await deviceManager->getCameraDevices();
    for (const auto& camera : cameras) {
        if (camera.isConnected)
            co_return camera;
    }
    co_return std::nullopt;
}

} // namespace tessaroy::views
