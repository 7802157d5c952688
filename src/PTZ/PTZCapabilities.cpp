/*
 * Builds the shared defaults once, on first use; the values follow the struct's member order.
 */
#include "PTZ/PTZCapabilities.h"

namespace tessaroy::ptz {

const PTZCapabilities& PTZCapabilities::defaults()
{
    static const PTZCapabilities capabilities {
        true, true, false, true, 16, {-1, 1}, {-1, 1}, {0, 1}, 1, 1, 1};
    return capabilities;
}

} // namespace tessaroy::ptz
