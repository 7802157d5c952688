/*
 * Passes snapshots to a render loop through a slot for one and publishes the finished pictures to
 * readers. draw, resize and setWireframe leave their request under m_mutex and signal m_wake; run
 * takes what is pending in one turn, works with the mutex free, then stores the picture, advances
 * m_done and signals m_finished for drawAndWait. Drawn snapshots travel back through release to
 * the thread of m_releaser. The newest picture sits outside the mutex in an atomic holder that
 * readers may share beyond this object's life.
 */
#include "Platform/Scene/SceneRenderThread.h"

#include "Platform/Log/Console.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"

#include <QMetaObject>

#include <pthread.h>

namespace tessaroy::platform {

std::expected<std::unique_ptr<SceneRenderThread>, QString> SceneRenderThread::make(
    int width, int height, SceneRenderer::Purpose purpose, std::function<void()> pictureDrawn)
{
    std::unique_ptr<SceneRenderThread> renderer(new SceneRenderThread(std::move(pictureDrawn)));
    // Lives on this stack frame and is lent to the thread by reference, so run may touch it only
    // until it has answered.
    std::promise<std::optional<QString>> started;
    auto failure = started.get_future();
    renderer->m_thread = std::thread([raw = renderer.get(), width, height, purpose, &started] {
        raw->run(width, height, purpose, started);
    });
    if (auto problem = failure.get()) {
        renderer->m_thread.join();
        return std::unexpected(*problem);
    }
    return renderer;
}

SceneRenderThread::SceneRenderThread(std::function<void()> pictureDrawn)
    : m_pictureDrawn(std::move(pictureDrawn))
{
}

SceneRenderThread::~SceneRenderThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting = nullptr;
    }
    m_wake.notify_one();
    m_finished.notify_all();
    // The join comes before any member goes, since run still uses the mutex and posts its last
    // snapshot to m_releaser on its way out.
    if (m_thread.joinable())
        m_thread.join();
}

void SceneRenderThread::draw(std::shared_ptr<const SceneSnapshot> snapshot)
{
    // Declared outside the lock so that a replaced snapshot is let go after the mutex is free.
    std::shared_ptr<const SceneSnapshot> replaced;
    {
        std::lock_guard lock(m_mutex);
        replaced = std::exchange(m_waiting, std::move(snapshot));
        ++m_handedOver;
        if (replaced)
            ++m_replaced;
    }
    m_wake.notify_one();
}

SharedPixelBuffer SceneRenderThread::drawAndWait(std::shared_ptr<const SceneSnapshot> snapshot)
{
    draw(std::move(snapshot));
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_handedOver;
    // Compares numbers instead of waiting for one exact picture: if 5 and 6 come while 4 is drawn,
    // 6 replaces 5 and m_done goes from 4 straight to 6.
    m_finished.wait(lock, [&] { return m_stopping || m_done >= ticket; });
    return m_latestFrame->get();
}

bool SceneRenderThread::hasWaitingSnapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting != nullptr;
}

void SceneRenderThread::resize(int width, int height)
{
    {
        std::lock_guard lock(m_mutex);
        m_resize = std::pair {width, height};
    }
    m_wake.notify_one();
}

void SceneRenderThread::setWireframe(bool wireframe)
{
    {
        std::lock_guard lock(m_mutex);
        m_wireframe = wireframe;
    }
    m_wake.notify_one();
}

void SceneRenderThread::forgetLatestFrame()
{
    m_latestFrame->set(nullptr);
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
    // The lambda does nothing; its capture carries the hold, which ends when the queued call is
    // destroyed. After the first picture there is no earlier snapshot, so nothing is posted.
    if (snapshot)
        QMetaObject::invokeMethod(
            &m_releaser, [snapshot = std::move(snapshot)] {}, Qt::QueuedConnection);
}

void SceneRenderThread::run(
    int width, int height, SceneRenderer::Purpose purpose, std::promise<std::optional<QString>>& started)
{
    // Before the context, whose rasteriser threads inherit it: when cores run short, the rate of
    // the stage on air gives way, never the program clock, the encoders or the main thread. An
    // editor's view is part of the window and keeps the main thread's priority.
    if (purpose == SceneRenderer::Purpose::onAir)
        lowerToBackgroundThreadPriority();
    pthread_setname_np(pthread_self(), "stage render");
    auto made = SceneRenderer::make(width, height, purpose);
    if (!made) {
        started.set_value(QString::fromUtf8(virtualCameraRenderErrorText(made.error())));
        return;
    }
    std::unique_ptr<SceneRenderer> renderer = std::move(*made);
    // Written without the mutex, which works only because make is still waiting for the promise
    // and has handed the object to nobody.
    m_deviceInfo = renderer->deviceInfo();
    started.set_value(std::nullopt);
    // The renderer keeps references into the snapshot it drew until it draws the next one.
    std::shared_ptr<const SceneSnapshot> drawn;
    while (true) {
        std::shared_ptr<const SceneSnapshot> next;
        std::uint64_t ticket = 0;
        std::optional<std::pair<int, int>> size;
        std::optional<bool> wireframe;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_waiting || m_resize || m_wireframe; });
            if (m_stopping)
                break;
            next = std::exchange(m_waiting, nullptr);
            ticket = m_handedOver;
            size = std::exchange(m_resize, std::nullopt);
            wireframe = std::exchange(m_wireframe, std::nullopt);
        }
        if (size)
            if (auto resized = renderer->resize(size->first, size->second); !resized)
                console(QStringLiteral("⚠️ Stage render keeps its size: ")
                    + QString::fromUtf8(virtualCameraRenderErrorText(resized.error())));
        if (wireframe)
            renderer->setWireframe(*wireframe);
        // A size or wireframe change alone draws nothing; it shows with the next snapshot.
        if (!next)
            continue;
        next->applyPictures();
        auto frame = renderer->render(next->root(), next->cameraWorldTransform(), next->lens());
        // Let go after the lock: the last hold of a picture gives its buffer back to the pool.
        SharedPixelBuffer replaced;
        {
            std::lock_guard lock(m_mutex);
            if (frame) {
                replaced = m_latestFrame->set(std::move(*frame));
                ++m_rendered;
            } else {
                ++m_dropped;
            }
            // Advances after a failed picture too, or drawAndWait would go on waiting for its
            // ticket.
            m_done = ticket;
            m_deviceInfo = renderer->deviceInfo();
        }
        m_finished.notify_all();
        // Called with the mutex free, so the callback can read the counters, which lock it.
        if (frame && m_pictureDrawn)
            m_pictureDrawn();
        release(std::exchange(drawn, std::move(next)));
    }
    // The renderer goes before the snapshot it still refers into, and on the thread that used its
    // GL context.
    renderer.reset();
    release(std::move(drawn));
}

} // namespace tessaroy::platform
