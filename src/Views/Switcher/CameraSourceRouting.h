// Where a click on a camera puts it: on the preview bus (program itself while studio mode is off), or,
// under the gaming template, straight on the program bus; on program it becomes the program camera.
// Shared by the camera tiles, the virtual camera tiles and the multiview. Main thread.
#pragma once

#include "Platform/Runtime/Task.h"

#include <memory>

namespace tessaroy::devices {
class CameraFeed;
}
namespace tessaroy::production {
class ContentSource;
class UnifiedProductionManager;
} // namespace tessaroy::production

namespace tessaroy::views {

class CameraSourceRouting {
public:
    static QCoro::Task<void> load(
        production::UnifiedProductionManager& productionManager, std::shared_ptr<devices::CameraFeed> feed);
    static void load(
        production::UnifiedProductionManager& productionManager, const production::ContentSource& source);
};

} // namespace tessaroy::views
