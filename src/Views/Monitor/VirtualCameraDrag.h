// What a dragged virtual camera carries: the camera's id under its own type, so a monitor takes it
// from the stage it belongs to and a drop from elsewhere finds nothing. Main thread only.
#pragma once

#include <QMimeData>

#include <memory>

namespace tessaroy::studio {
class VirtualCamera;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

class VirtualCameraDrag {
public:
    static constexpr const char* mimeType = "application/x-tessaroy-virtual-camera";

    static std::unique_ptr<QMimeData> encode(const studio::VirtualCamera& camera);
    static bool carriesCamera(const QMimeData& data);
    // The stage's camera the data names; none when it names no camera of this stage.
    static std::shared_ptr<studio::VirtualCamera> decode(
        const QMimeData& data, const studio::VirtualStudioManager& stage);
};

} // namespace tessaroy::views
