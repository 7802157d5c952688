// Emptying the stage for a template or the palette's "Clear Scene": the objects and cameras leave
// the scene as well as the lists, so neither viewport keeps drawing things no list names any more.
// Main thread only.
#pragma once

namespace tessaroy::studio {
class VirtualStudioManager;
}

namespace tessaroy::views {

// Through the manager's delete, which also stops an LED wall's feed.
void clearStudioObjects(studio::VirtualStudioManager& manager);
// The selected camera goes too when it was one of them.
void clearVirtualCameras(studio::VirtualStudioManager& manager);

} // namespace tessaroy::views
