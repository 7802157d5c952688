#include "Platform/Scene/SceneRenderThread.h"

#include "Platform/Log/Console.h"
#include "Platform/Scene/SceneRenderer.h"

#include <QMetaObject>

namespace tessaroy::platform {

std::expected<std::unique_ptr<SceneRenderThread>, QString> SceneRenderThread::make(int width, int height)
{
    std::unique_ptr<SceneRenderThread> renderer(new SceneRenderThread);
    std::promise<std::optional<QString>> started;
    auto failure = started.get_future();
    renderer->m_thread
        = std::thread([raw = renderer.get(), width, height, &started] { raw->run(width, height, started); });
    if (auto problem = failure.get()) {
        renderer->m_thread.join();
        return std::unexpected(*problem);
    }
    return renderer;
}

SceneRenderThread::~SceneRenderThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting = nullptr;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SceneRenderThread::draw(std::shared_ptr<const SceneSnapshot> snapshot)
{
    std::shared_ptr<const SceneSnapshot> replaced;
    {
        std::lock_guard lock(m_mutex);
        replaced = std::exchange(m_waiting, std::move(snapshot));
        if (replaced)
            ++m_replaced;
    }
    m_wake.notify_one();
}

void SceneRenderThread::resize(int width, int height)
{
    {
        std::lock_guard lock(m_mutex);
        m_resize = std::pair {width, height};
    }
    m_wake.notify_one();
}

void SceneRenderThread::forgetLatestFrame()
{
    std::lock_guard lock(m_mutex);
    m_latestFrame = nullptr;
}

SharedPixelBuffer SceneRenderThread::latestFrame() const
{
    std::lock_guard lock(m_mutex);
    return m_latestFrame;
}

std::uint64_t SceneRenderThread::renderedFrameCount() const
{
    std::lock_guard lock(m_mutex);
    return m_rendered;
}

std::uint64_t SceneRenderThread::droppedFrameCount() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

std::uint64_t SceneRenderThread::replacedSnapshotCount() const
{
    std::lock_guard lock(m_mutex);
    return m_replaced;
}

QString SceneRenderThread::deviceInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceInfo;
}

void SceneRenderThread::release(std::shared_ptr<const SceneSnapshot> snapshot)
{
    if (snapshot)
        QMetaObject::invokeMethod(
            &m_releaser, [snapshot = std::move(snapshot)] {}, Qt::QueuedConnection);
}

void SceneRenderThread::run(int width, int height, std::promise<std::optional<QString>>& started)
{
    auto made = SceneRenderer::make(width, height);
    if (!made) {
        started.set_value(made.error());
        return;
    }
    std::unique_ptr<SceneRenderer> renderer = std::move(*made);
    m_deviceInfo = renderer->deviceInfo();
    started.set_value(std::nullopt);
    // The renderer keeps references into the snapshot it drew until it draws the next one.
    std::shared_ptr<const SceneSnapshot> drawn;
    while (true) {
        std::shared_ptr<const SceneSnapshot> next;
        std::optional<std::pair<int, int>> size;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_waiting || m_resize; });
            if (m_stopping)
                break;
            next = std::exchange(m_waiting, nullptr);
            size = std::exchange(m_resize, std::nullopt);
        }
        if (size)
            if (auto resized = renderer->resize(size->first, size->second); !resized)
                console(QStringLiteral("⚠️ Stage render keeps its size: ") + resized.error());
        if (!next)
            continue;
        next->applyPictures();
        auto frame = renderer->render(next->root(), next->cameraWorldTransform(), next->lens());
        {
            std::lock_guard lock(m_mutex);
            if (frame) {
                m_latestFrame = std::move(*frame);
                ++m_rendered;
            } else {
                ++m_dropped;
            }
            m_deviceInfo = renderer->deviceInfo();
        }
        release(std::exchange(drawn, std::move(next)));
    }
    renderer.reset();
    release(std::move(drawn));
}

} // namespace tessaroy::platform
