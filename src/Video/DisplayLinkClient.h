// What the display-link hub calls on every display refresh. Clients are held weakly by the hub, so a
// client released without unregistering is simply dropped. `displayTick` runs on the display clock
// thread and must return quickly (enqueue work elsewhere).
// On Linux the ticks come from DisplayClockThread, a timed thread, through the hub.
#pragma once

#include <cstdint>

namespace tessaroy::video {

class DisplayLinkClient {
public:
    virtual ~DisplayLinkClient() = default;
    // Host time (nanoseconds of the host clock) at which the coming refresh reaches the screen.
    virtual void displayTick(std::uint64_t hostTime) = 0;
};

} // namespace tessaroy::video
