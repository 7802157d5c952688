// Emptying the stage's cameras for a template: they leave the scene as well as the list, so neither
// viewport keeps drawing things no list names any more. Main thread only.
#pragma once

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

// The selected camera goes too when it was one of them.
void clearVirtualCameras(studio::VirtualStudioManager& manager);

} // namespace tessaroy::views
