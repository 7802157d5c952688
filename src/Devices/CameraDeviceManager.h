// A main-thread list of the cameras the device manager discovers, in the flat descriptor form,
// refreshed on request (it does not follow connect and disconnect events), with the discovery
// report and two fixed sample devices. Main thread only; shares the device manager it is given.
#pragma once

#include "Devices/DeviceManager.h"
#include "Devices/LegacyCameraDevice.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::devices {

class CameraDeviceManager final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    // Starts one unforced refresh on a later turn of the main loop.
    explicit CameraDeviceManager(std::shared_ptr<DeviceManager> deviceManager);

    platform::Published<bool> isDiscovering {this, false};
    platform::Published<std::optional<std::string>> lastDiscoveryError {this, std::nullopt};
    platform::Published<std::vector<LegacyCameraDevice>> availableDevices {this, {}};

    QCoro::Task<void> discoverDevices();
    QCoro::Task<void> forceRefresh();
    // The first listed camera whose deviceID (not id) is the text.
    std::optional<LegacyCameraDevice> device(const std::string& deviceID) const;
    QCoro::Task<void> debugCameraDetection();

    static const std::vector<LegacyCameraDevice>& mockDevices();

private:
    QCoro::Task<void> refreshDevices(bool forceRefresh = false);

    const std::shared_ptr<DeviceManager> m_deviceManager;
};

} // namespace tessaroy::devices
