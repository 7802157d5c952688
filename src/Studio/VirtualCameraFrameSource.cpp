/*
 * Feeds a render thread with snapshots of the stage, paced by a timer on the main thread. Starting
 * takes a stage watch and runs the timer; each tick compares a signature of the stage as seen from
 * the current camera with the last one drawn, and hands over a snapshot when they differ or a
 * picture was dropped. Stopping releases the watch and forgets the signature.
 */
#include "Studio/VirtualCameraFrameSource.h"

#include "Platform/Scene/SceneSnapshot.h"

#include <chrono>
#include <cmath>

namespace tessaroy::studio {

std::expected<std::unique_ptr<VirtualCameraFrameSource>, QString> VirtualCameraFrameSource::make(
    VirtualStudioManager& studio, int width, int height)
{
    auto renderer = platform::SceneRenderThread::make(width, height);
    if (!renderer)
        return std::unexpected(renderer.error());
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<VirtualCameraFrameSource>(new VirtualCameraFrameSource(studio, std::move(*renderer)));
}

VirtualCameraFrameSource::VirtualCameraFrameSource(
    VirtualStudioManager& studio, std::unique_ptr<platform::SceneRenderThread> renderer)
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
    // A start while streaming is ignored, so a new rate needs a stop first. The negated comparison
    // also turns away NaN.
    if (isStreamingVirtualFeed || !(targetFPS > 0) || !std::isfinite(targetFPS))
        return;
    isStreamingVirtualFeed = true;
    m_stageWatch = m_studio.watchStage();
    // Whole milliseconds: 60 a second gives 16.67, rounded to 17. Above 2000 a second the rounding
    // gives 0, which is raised to 1 so the timer never runs on every pass of the event loop.
    m_timer.start(std::chrono::milliseconds(std::max<long long>(1, std::llround(1000 / targetFPS))));
}

void VirtualCameraFrameSource::stopVirtualStream()
{
    m_timer.stop();
    isStreamingVirtualFeed = false;
    m_stageWatch.reset();
    m_renderer->forgetLatestFrame();
    // With no signature the first tick after a restart draws even an unchanged stage.
    m_drawnSignature.reset();
}

void VirtualCameraFrameSource::tick()
{
    const auto camera = currentCamera.get();
    if (!camera)
        return;
    // Compared before copying: an unchanged stage costs a walk, not a copy of every node.
    const std::uint64_t signature = platform::SceneSnapshot::signatureOf(m_studio.scene(), camera->node);
    const std::uint64_t dropped = m_renderer->droppedFrameCount();
    if (m_drawnSignature == signature && dropped == m_droppedSeen)
        return;
    m_drawnSignature = signature;
    // This count was read before the draw below, so a drop of that very picture shows as a
    // difference at a later tick.
    m_droppedSeen = dropped;
    m_renderer->draw(platform::SceneSnapshot::take(m_studio.scene(), camera->node, m_textures));
}

} // namespace tessaroy::studio
