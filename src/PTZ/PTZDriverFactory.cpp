/*
 * Picks the driver class for a protocol; callers must check for null, which the ONVIF and NDI
 * choices give.
 */
#include "PTZ/PTZDriverFactory.h"

#include "PTZ/VISCAOverIPDriver.h"

namespace tessaroy::ptz {

std::shared_ptr<PTZDriver> PTZDriverFactory::createDriver(
    DriverType type, const QString& sourceID, const QString& address, quint16 port)
{
    if (type != DriverType::viscaOverIP)
        return nullptr;
    return std::make_shared<VISCAOverIPDriver>(sourceID, address, port);
}

} // namespace tessaroy::ptz
