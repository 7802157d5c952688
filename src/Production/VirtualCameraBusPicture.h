// The picture of a bus that shows a camera of the virtual stage: the stage rendered offscreen from
// that camera at the bus's rate and the program canvas's size while the bus shows it, nothing
// rendered otherwise. The renderer is
// made on first use; when no GL context can be had the reason is logged and the bus stays dark
// until it shows something else, and a stage camera later on it tries again. Main thread only (the renderer's
// context lives there); the stage must outlive it.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <QSize>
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
    VirtualCameraBusPicture(studio::VirtualStudioManager& stage, QString busName, QSize renderSize);
    ~VirtualCameraBusPicture();

    // The newest render of the camera's view, none before the first.
    platform::SharedTexture picture(const std::shared_ptr<studio::VirtualCamera>& camera, double framesPerSecond);
    // The bus shows something else: rendering stops.
    void idle();

    const studio::VirtualCameraFrameSource* frameSource() const { return source_.get(); }

private:
    studio::VirtualStudioManager& stage_;
    const QString busName_;
    const QSize renderSize_;
    std::unique_ptr<studio::VirtualCameraFrameSource> source_;
    bool unavailable_ = false;
    double framesPerSecond_ = 0;
    platform::SharedTexture texture_;
};

} // namespace tessaroy::production
