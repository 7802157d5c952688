#include "Studio/VirtualCameraFrameSource.h"

#include <chrono>
#include <cmath>

namespace tessaroy::studio {

std::expected<std::unique_ptr<VirtualCameraFrameSource>, QString> VirtualCameraFrameSource::make(
    VirtualStudioManager& studio, int width, int height)
{
    auto renderer = platform::SceneRenderer::make(width, height);
    if (!renderer)
        return std::unexpected(renderer.error());
    return std::unique_ptr<VirtualCameraFrameSource>(new VirtualCameraFrameSource(studio, std::move(*renderer)));
}

VirtualCameraFrameSource::VirtualCameraFrameSource(VirtualStudioManager& studio, std::unique_ptr<platform::SceneRenderer> renderer)
    : m_studio(studio)
    , m_renderer(std::move(renderer))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VirtualCameraFrameSource::tick);
}

std::vector<VirtualStudioManager::SharedVirtualCamera> VirtualCameraFrameSource::availableVirtualCameras() const
{
    return m_studio.virtualCameras.get();
}

void VirtualCameraFrameSource::selectVirtualCamera(const VirtualStudioManager::SharedVirtualCamera& camera)
{
    m_studio.selectCamera(camera);
    currentCamera = camera;
}

void VirtualCameraFrameSource::startVirtualStream(double targetFPS)
{
    if (isStreamingVirtualFeed || !(targetFPS > 0) || !std::isfinite(targetFPS))
        return;
    isStreamingVirtualFeed = true;
    m_timer.start(std::chrono::milliseconds(std::max<long long>(1, std::llround(1000 / targetFPS))));
}

void VirtualCameraFrameSource::stopVirtualStream()
{
    m_timer.stop();
    isStreamingVirtualFeed = false;
}

void VirtualCameraFrameSource::tick()
{
    const auto camera = currentCamera.get();
    if (!camera)
        return;
    auto frame = m_renderer->render(m_studio.scene(), camera->node);
    if (!frame) {
        ++m_dropped;
        return;
    }
    ++m_rendered;
    std::lock_guard lock(m_frameMutex);
    m_latestFrame = std::move(*frame);
}

platform::SharedPixelBuffer VirtualCameraFrameSource::latestFrame() const
{
    std::lock_guard lock(m_frameMutex);
    return m_latestFrame;
}

} // namespace tessaroy::studio
