// Whether the director's overlays are drawn over the program monitor: switched in the director's
// panel, followed by the monitor's overlay. A view option, stored nowhere. Owned by the
// composition root for the main window's life; main thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

namespace tessaroy::views {

class DirectorOverlayToggle final : public platform::ObservableObject {
public:
    platform::Published<bool> isOn {this, false};
};

} // namespace tessaroy::views
