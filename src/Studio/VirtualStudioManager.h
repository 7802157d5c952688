// The virtual stage of a production: its cameras in the order they were added and the selected one.
// Only the camera list lives here so far; the stage itself (scene, set pieces, lighting) comes with the
// 3D studio. Owned by the production manager; main thread only.
#pragma once

#include "Studio/VirtualCamera.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <memory>
#include <vector>

namespace tessaroy::studio {

class VirtualStudioManager : public platform::ObservableObject {
public:
    using SharedVirtualCamera = std::shared_ptr<VirtualCamera>;

    VirtualStudioManager() = default;

    platform::Published<std::vector<SharedVirtualCamera>> virtualCameras {this, {}};
    platform::Published<SharedVirtualCamera> selectedCamera {this, nullptr};

    // Marks only the given camera active (by id) and selects it, also when it is not in the list.
    void selectCamera(const SharedVirtualCamera& camera);
};

} // namespace tessaroy::studio
