// A virtual camera as a frame source: the stage drawn offscreen from the current camera at the
// source's rate, on the thread that made it (which owns the GL context; the main thread). Readers
// on any thread take the newest frame and never wait for a render; a frame that cannot be drawn
// (every buffer still held downstream) is counted as dropped and the last one stays.
#pragma once

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Scene/SceneRenderer.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <expected>
#include <memory>
#include <mutex>

namespace tessaroy::studio {

class VirtualCameraFrameSource final : public QObject, public platform::ObservableObject {
public:
    // Fails when no offscreen GL context can be made.
    static std::expected<std::unique_ptr<VirtualCameraFrameSource>, QString> make(
        VirtualStudioManager& studio, int width, int height);

    platform::Published<bool> isStreamingVirtualFeed {this, false};
    platform::Published<VirtualStudioManager::SharedVirtualCamera> currentCamera {this, nullptr};

    std::vector<VirtualStudioManager::SharedVirtualCamera> availableVirtualCameras() const;
    // Selects the camera on the stage as well (it alone becomes active).
    void selectVirtualCamera(const VirtualStudioManager::SharedVirtualCamera& camera);
    void startVirtualStream(double targetFPS);
    void stopVirtualStream();
    // One render step, as the timer runs it.
    void tick();

    // Any thread.
    platform::SharedPixelBuffer latestFrame() const;
    std::uint64_t renderedFrameCount() const { return m_rendered; }
    std::uint64_t droppedFrameCount() const { return m_dropped; }

private:
    VirtualCameraFrameSource(VirtualStudioManager& studio, std::unique_ptr<platform::SceneRenderer> renderer);

    VirtualStudioManager& m_studio;
    std::unique_ptr<platform::SceneRenderer> m_renderer;
    QTimer m_timer;
    mutable std::mutex m_frameMutex;
    platform::SharedPixelBuffer m_latestFrame;
    std::atomic<std::uint64_t> m_rendered = 0;
    std::atomic<std::uint64_t> m_dropped = 0;
};

} // namespace tessaroy::studio
