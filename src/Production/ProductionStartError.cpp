/*
 * Gives the failure's text, taken from whichever of the two causes the variant holds.
 */
#include "Production/ProductionStartError.h"

namespace tessaroy::production {

std::string ProductionStartError::description() const
{
    if (const auto* metal = std::get_if<devices::GraphicsInitializationError>(&cause_))
        return devices::errorDescription(*metal);
    return std::get<audio::ProcessingError>(cause_).text();
}

} // namespace tessaroy::production
