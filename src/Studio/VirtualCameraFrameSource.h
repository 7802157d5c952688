// A virtual camera as a frame source: the stage drawn offscreen from the current camera on a
// render thread of the source's own (which owns the GL context and uploads the walls' pictures),
// at most at the source's rate and only when the stage, a wall's picture or the camera changed
// since the last picture. Each step takes a snapshot of the stage on the main thread; an
// unchanged one is not drawn. Readers on any thread take the newest frame and never wait for a
// render; a frame that cannot be drawn (every buffer still held downstream) is counted as dropped
// and the last one stays. Stopped, it draws nothing and keeps its thread and context, so the first
// picture after a start is as quick as any. Main thread, except the frame and the counters.
#pragma once

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Scene/SceneRenderThread.h"
#include "Platform/Scene/SceneTextureMirror.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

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
    // Also forgets the last frame: when the stream starts again, its first frame is of that moment.
    void stopVirtualStream();
    // One step, as the timer runs it: the stage handed to the render thread if it changed.
    void tick();
    void resize(int width, int height) { m_renderer->resize(width, height); }

    // Any thread.
    platform::SharedPixelBuffer latestFrame() const { return m_renderer->latestFrame(); }
    // The same, for readers that may outlive the source.
    std::shared_ptr<const platform::SceneRenderThread::NewestPicture> newestPicture() const
    {
        return m_renderer->newestPicture();
    }
    std::uint64_t renderedFrameCount() const { return m_renderer->renderedFrameCount(); }
    std::uint64_t droppedFrameCount() const { return m_renderer->droppedFrameCount(); }
    QString deviceInfo() const { return m_renderer->deviceInfo(); }

private:
    VirtualCameraFrameSource(
        VirtualStudioManager& studio, std::unique_ptr<platform::SceneRenderThread> renderer);

    VirtualStudioManager& m_studio;
    std::unique_ptr<platform::SceneRenderThread> m_renderer;
    platform::SceneTextureMirror m_textures;
    QTimer m_timer;
    // Held while streaming: a bus that shows this camera watches the stage.
    VirtualStudioManager::StageWatch m_stageWatch;
    // Of the last snapshot handed over, and the drops seen then: a dropped picture is drawn again.
    std::optional<std::uint64_t> m_drawnSignature;
    std::uint64_t m_droppedSeen = 0;
};

} // namespace tessaroy::studio
