#include "Support/PrivateTestSession.h"

#include <QString>

namespace tessaroy::test {

bool insidePrivateTestSession()
{
    // The script names the bus it started; a developer's own session has another address.
    const QString privateBus = qEnvironmentVariable("TESSAROY_PRIVATE_SESSION_BUS");
    return !privateBus.isEmpty() && privateBus == qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace tessaroy::test
