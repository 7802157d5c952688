/*
 * Keeps the observable list of cameras and refills it through the shared device manager. The
 * public refreshes differ only in the force flag they pass to the common step, which names
 * availableDevices as the list to fill. Lookups read that list as it stands and start no
 * discovery.
 */
#include "Devices/CameraDeviceManager.h"

#include "Devices/DiscoveryRefresh.h"
#include "Devices/DiscoveryReport.h"
#include "Platform/Runtime/MainThread.h"

namespace tessaroy::devices {

CameraDeviceManager::CameraDeviceManager(std::shared_ptr<DeviceManager> deviceManager)
    : m_deviceManager(std::move(deviceManager))
{
    // Nothing awaits this first refresh, so the list may still be unfilled when the constructor
    // returns.
    platform::MainThread::post(this, [this] { refreshDevices(false); });
}

const std::vector<LegacyCameraDevice>& CameraDeviceManager::mockDevices()
{
    static const std::vector<LegacyCameraDevice> devices = {
        {"mock-builtin-camera-1", "builtin-camera-wide", "Built-in Wide Camera", "Built-in Wide Camera",
            "com.apple.camera.builtin", "Apple Inc.", true},
        {"mock-external-camera-1", "external-usb-camera", "USB Camera", "External USB Camera",
            "com.generic.usb.camera", "Generic", true},
    };
    return devices;
}

QCoro::Task<void> CameraDeviceManager::discoverDevices()
{
    co_await refreshDevices(false);
}

QCoro::Task<void> CameraDeviceManager::forceRefresh()
{
    co_await refreshDevices(true);
}

QCoro::Task<void> CameraDeviceManager::refreshDevices(bool forceRefresh)
{
    co_await DiscoveryRefresh::run(
        this, m_deviceManager, forceRefresh, &CameraDeviceManager::availableDevices);
}

// Returns a copy of the first match, which later refreshes do not change.
std::optional<LegacyCameraDevice> CameraDeviceManager::device(const std::string& deviceID) const
{
    for (const auto& device : availableDevices.get()) {
        if (device.deviceID == deviceID)
            return device;
    }
    return std::nullopt;
}

QCoro::Task<void> CameraDeviceManager::debugCameraDetection()
{
    // The local copy keeps the device manager alive across the await, even if this object is
    // destroyed meanwhile.
    auto deviceManager = m_deviceManager;
    DiscoveryReport::print(co_await deviceManager->getDiscoveryStats());
}

} // namespace tessaroy::devices
