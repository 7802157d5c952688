// The picture of a bus that shows a camera of the virtual stage: the stage rendered offscreen from
// that camera at the bus's rate while the bus shows it, nothing rendered otherwise. The renderer is
// made on first use; when no GL context can be had the reason is logged once and the bus stays
// dark. Main thread only (the renderer's context lives there); the stage must outlive it.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <QString>

#include <memory>

namespace tessaroy::studio {
class VirtualCamera;
class VirtualCameraFrameSource;
class VirtualStudioManager;
}

namespace tessaroy::production {

class VirtualCameraBusPicture {
public:
    static constexpr int renderWidth = 1280;
    static constexpr int renderHeight = 720;

    VirtualCameraBusPicture(studio::VirtualStudioManager& stage, QString busName);
    ~VirtualCameraBusPicture();

    // The newest render of the camera's view, none before the first.
    platform::SharedTexture picture(const std::shared_ptr<studio::VirtualCamera>& camera, double framesPerSecond);
    // The bus shows something else: rendering stops.
    void idle();

    const studio::VirtualCameraFrameSource* frameSource() const { return source_.get(); }

private:
    studio::VirtualStudioManager& stage_;
    const QString busName_;
    std::unique_ptr<studio::VirtualCameraFrameSource> source_;
    bool unavailable_ = false;
    double framesPerSecond_ = 0;
    platform::SharedTexture texture_;
};

} // namespace tessaroy::production
