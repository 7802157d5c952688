// Turns a protocol choice and a camera's network address into an unconnected driver.
// Stateless; any thread.
#pragma once

#include "PTZ/PTZDriver.h"
#include "PTZ/PTZDriverType.h"

#include <QString>

#include <memory>

namespace tessaroy::ptz {

class PTZDriverFactory {
public:
    using DriverType = PTZDriverType;

    PTZDriverFactory() = delete;

    // A new VISCA-over-IP driver (UDP, camera address 1, default name) for `viscaOverIP`;
    // none for the protocols without a driver. Nothing is opened or registered.
    static std::shared_ptr<PTZDriver> createDriver(
        DriverType type, const QString& sourceID, const QString& address, quint16 port);
};

} // namespace tessaroy::ptz
