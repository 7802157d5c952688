// What the project needs of the preview/program switcher: its studio mode (a separate preview
// bus). Implemented by the production's switcher; main thread only.
#pragma once

namespace tessaroy::project {

class StudioModeSwitcher {
public:
    virtual ~StudioModeSwitcher() = default;

    virtual bool studioModeEnabled() const = 0;
    // Does nothing for the present value; switching off stops and clears the preview bus.
    virtual void setStudioModeEnabled(bool enabled) = 0;
};

} // namespace tessaroy::project
