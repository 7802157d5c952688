// The figures of the last completed discovery. A plain value.
#pragma once

#include <QDateTime>

#include <optional>

namespace tessaroy::devices {

struct DeviceDiscoveryStats {
    int totalCameraDevices = 0;
    int totalAudioDevices = 0;
    int connectedCameraDevices = 0;
    int connectedAudioDevices = 0;
    // When the discovery started; none before the first.
    std::optional<QDateTime> lastDiscoveryTime;
    double discoveryDuration = 0.0;
};

} // namespace tessaroy::devices
