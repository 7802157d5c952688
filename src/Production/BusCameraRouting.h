// What the switcher asks of the production that owns it: move the program camera loop to a camera,
// start or stop the preview camera loop, and tell the production's observers that a bus effect chain
// changed. The production manager implements it; the switcher holds it without owning it, so the two
// never keep each other alive. Main thread only.
#pragma once

#include "Platform/Runtime/Task.h"

#include <optional>
#include <string>

namespace tessaroy::production {

class BusCameraRouting {
public:
    virtual ~BusCameraRouting() = default;

    // The camera with this device id becomes the program camera loop's.
    virtual QCoro::Task<void> switchProgram(std::string deviceID) = 0;
    // A camera starts the preview camera loop on it; none stops it.
    virtual void setSelectedPreviewCameraID(std::optional<std::string> deviceID) = 0;
    virtual void busEffectsDidChange() = 0;
};

} // namespace tessaroy::production
