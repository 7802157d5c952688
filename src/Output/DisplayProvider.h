// The system's displays and the output surfaces opened on them: the seam between the external display
// manager and the screens. The real one reads Qt's screens; tests use a fake with displays we lack.
// Main thread only.
#pragma once

#include "Output/DisplayInfo.h"
#include "Output/ExternalDisplayError.h"
#include "Output/OutputSurface.h"
#include "Output/SystemDisplay.h"

#include "Platform/Observe/Signal.h"

#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::output {

class DisplayProvider {
public:
    virtual ~DisplayProvider() = default;

    // The active displays in the system's order; none when the list cannot be read.
    virtual std::optional<std::vector<SystemDisplay>> activeDisplays() const = 0;
    // A borderless full-screen surface on the display.
    virtual std::expected<std::unique_ptr<OutputSurface>, ExternalDisplayError> openSurface(
        const DisplayInfo& display)
        = 0;

    // A display came, went or changed its geometry.
    platform::Signal<> displaysChanged;
};

} // namespace tessaroy::output
