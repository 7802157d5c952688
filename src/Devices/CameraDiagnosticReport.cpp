/*
 * Writes to the console before calling the listener, which gets its own string copy.
 */
#include "Devices/CameraDiagnosticReport.h"

#include "Platform/Log/Console.h"

namespace tessaroy::devices {

void CameraDiagnosticReport::line(std::string_view text) const
{
    platform::console(text);
    if (m_listener)
        m_listener(std::string(text));
}

} // namespace tessaroy::devices
