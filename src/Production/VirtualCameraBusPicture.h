// The picture of a bus that shows a camera of the virtual stage: that camera's render (shared with
// the other bus when it shows the same camera, see `VirtualCameraRenders`), drawn off the main
// thread while the bus shows it, nothing drawn for the bus otherwise. Right after a cut, until the
// new camera's first picture is drawn, the bus keeps the picture it had. The bus's effect chain
// runs on each new picture on a command queue of the bus picture's own, never on the main thread;
// the bus shows the newest picture that went through it (the plain one while the chain has not
// run on any yet). When no GL context can be
// had the reason is logged and the bus stays dark until it shows something else; a stage camera
// later on it tries again. The program clock may take the camera's newest finished picture itself at
// each tick (`livePicture`), never waiting for the stage; a tick that finds the picture it had
// counts as the stage's picture repeated, so the stage's own rate is seen beside the program's.
// Main thread only, but for the live picture and the counters.
#pragma once

#include "Effects/EffectChain.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Scene/SceneRenderThread.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tessaroy::studio {
class VirtualCamera;
class VirtualCameraFrameSource;
} // namespace tessaroy::studio

namespace tessaroy::production {

class VirtualCameraRenders;

class VirtualCameraBusPicture {
public:
    VirtualCameraBusPicture(VirtualCameraRenders& renders, QString busName);
    ~VirtualCameraBusPicture();

    // The newest render of the camera's view through the bus's chain (none for no chain), none
    // before the first.
    platform::SharedTexture picture(const std::shared_ptr<studio::VirtualCamera>& camera,
        double framesPerSecond, const effects::SharedEffectChain& busEffects = nullptr);
    // The bus shows something else: its render stops unless the other bus shows the camera.
    void idle();

    const studio::VirtualCameraFrameSource* frameSource() const { return source_; }

    // For each tick, on the clock's thread: the newest finished picture of the camera shown, none
    // before its first. Empty while no camera is shown or the bus chain runs on its pictures (those
    // come from `picture`).
    std::function<platform::SharedTexture()> livePicture(const effects::SharedEffectChain& busEffects) const;
    // Ticks that took a live picture, and those of them that found the picture of the tick before.
    std::uint64_t ticksServed() const;
    std::uint64_t picturesRepeated() const;
    // A line in the log every this many ticks, and when the bus leaves the camera.
    static constexpr std::uint64_t ticksPerRateLine = 3600;

private:
    // What the chain made of which picture; written on the queue's thread.
    struct Effected {
        std::mutex mutex;
        platform::SharedTexture picture;
        bool isRunning = false;
    };
    // What the clock's ticks take and count; shared with the live pictures handed out. The main
    // thread only sets `newest` and reads the counters: a tick never waits for a thread below its
    // priority. `frame` and `texture` belong to the ticks, which come one at a time.
    struct Ticks {
        std::atomic<std::shared_ptr<const platform::SceneRenderThread::NewestPicture>> newest;
        platform::SharedPixelBuffer frame;
        platform::SharedTexture texture;
        std::atomic<std::uint64_t> served = 0;
        std::atomic<std::uint64_t> repeated = 0;
    };
    // The stage's rate since the last line, if any tick was served since.
    void logStageRate();
    platform::SharedTexture throughEffects(
        const platform::SharedTexture& plain, const effects::SharedEffectChain& busEffects);

    VirtualCameraRenders& renders_;
    const QString busName_;
    std::shared_ptr<studio::VirtualCamera> camera_;
    studio::VirtualCameraFrameSource* source_ = nullptr;
    bool unavailable_ = false;
    double framesPerSecond_ = 0;
    platform::SharedTexture texture_;
    const std::shared_ptr<platform::Device> device_ = platform::Device::systemDefault();
    const std::shared_ptr<platform::CommandQueue> effectQueue_
        = device_ ? device_->makeCommandQueue() : nullptr;
    const std::shared_ptr<Effected> effected_ = std::make_shared<Effected>();
    const std::shared_ptr<Ticks> ticks_ = std::make_shared<Ticks>();
    // The counters as of the last line in the log.
    std::uint64_t servedAtLine_ = 0;
    std::uint64_t repeatedAtLine_ = 0;
    // The plain picture and chain state the last run was given.
    platform::SharedTexture effectedFrom_;
    std::string effectedSignature_;
};

} // namespace tessaroy::production
