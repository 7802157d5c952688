/*
 * Supplies the shared default settings and the text for each preset.
 */
#include "Devices/CameraCaptureConfiguration.h"

namespace tessaroy::devices {

const CameraCaptureConfiguration& CameraCaptureConfiguration::defaultConfiguration()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CameraCaptureConfiguration configuration {
        SessionPreset::high, std::nullopt, 30.0, Orientation::portrait};
    return configuration;
}

std::string CameraCaptureConfiguration::identifier(SessionPreset preset)
{
    switch (preset) {
    case SessionPreset::high:
        return "high";
    case SessionPreset::medium:
        return "medium";
    case SessionPreset::low:
        return "low";
    case SessionPreset::cif352x288:
        return "352x288";
    }
    // Reached only by a value outside the enumerators, which is treated as high.
    return "high";
}

} // namespace tessaroy::devices
