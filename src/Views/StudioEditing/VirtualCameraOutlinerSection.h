// The "Virtual Cameras" group of the scene outliner: one row per camera in the order given,
// selected through the outliner's shared selection. Main thread only.
#pragma once

#include "Views/StudioEditing/OutlinerSection.h"

namespace tessaroy::studio {
class VirtualCamera;
}

namespace tessaroy::views {

class VirtualCameraOutlinerSection final : public OutlinerSection {
    Q_OBJECT
public:
    explicit VirtualCameraOutlinerSection(Selection& selectedObjects, QWidget* parent = nullptr);

    void setCameras(const std::vector<std::shared_ptr<studio::VirtualCamera>>& cameras);
};

} // namespace tessaroy::views
