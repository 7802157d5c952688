// Opens the camera diagnostic windows. Each press opens one more window, titled, closable and
// resizable, centred and brought to the front, whose whole content is one diagnostic view in its
// initial state; nothing keeps track of the windows.
//
// The views read the show's production: its device manager, its camera feed manager and, under
// them, the process's one capture hub. A view that captures attaches to the hub like any other
// consumer, so it never takes a camera away from the show; a view with a production of its own
// builds it on the same devices. Closing a window stops what it started (captures, timers, its own
// production) and leaves the show's feeds running; a window closes by itself when the show's
// production goes away. Main thread only.
#pragma once

#include "Platform/Time/QtScheduler.h"
#include "Views/Diagnostics/CameraDiagnosticsKind.h"

class QWidget;

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

// The new window, deleted when it closes. `scheduler` clocks the views' waits and timers.
QWidget* openCameraDiagnosticsWindow(CameraDiagnosticsKind kind,
    production::UnifiedProductionManager& production,
    platform::Scheduler& scheduler = platform::QtScheduler::shared());

} // namespace tessaroy::views
