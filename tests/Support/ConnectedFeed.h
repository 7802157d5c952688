// A camera feed without a camera, marked connected: whoever holds it sets its pictures, as a
// capture session would.
#pragma once

#include "Devices/CameraFeed.h"

#include <memory>
#include <string>

namespace tessaroy::test {

inline std::shared_ptr<devices::CameraFeed> connectedFeed(const std::string& deviceID)
{
    devices::CameraDeviceInfo device;
    device.id = device.deviceID = deviceID;
    auto feed = std::make_shared<devices::CameraFeed>(device);
    feed->connectionStatus = devices::CameraFeed::ConnectionStatus::connected();
    return feed;
}

} // namespace tessaroy::test
