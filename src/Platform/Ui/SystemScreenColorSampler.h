// The screen colour sampler of this desktop: on X11 the screen is grabbed and the user clicks the
// colour on a full-screen copy of it; on Wayland the desktop portal's PickColor is asked over D-Bus;
// elsewhere picking is unavailable. Process-wide; main thread only.
#pragma once

#include "Platform/Ui/ScreenColorSampler.h"

namespace tessaroy::platform {

class SystemScreenColorSampler final : public ScreenColorSampler {
public:
    static SystemScreenColorSampler& shared();

    bool isAvailable() const override;
    void pickColor(QObject* context, Completion completion) override;

private:
    SystemScreenColorSampler() = default;
};

} // namespace tessaroy::platform
