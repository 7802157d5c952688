// Draws snapshots of a stage offscreen on a thread of its own, which makes and owns the GL context
// of its `SceneRenderer`, so no render and no picture upload runs on the scene's thread. Newest
// first: a snapshot still waiting when a newer one comes is replaced (and counted), and readers
// take the newest picture without waiting; a picture that cannot be drawn (every buffer still
// held downstream) is counted as dropped and the last one stays. A drawn snapshot goes back to the
// scene's thread to be released there, one picture later, once the renderer no longer holds any of
// it. Whoever shows the pictures may be called on the render thread after each new one. An on-air
// thread and its GL driver's threads run below normal priority: on a machine short of cores the
// stage is drawn less often, and nothing on air waits for it.
//
// Made, fed, resized and destroyed on the scene's thread (the main thread, whose event loop
// releases the snapshots); pictures, counters and the report from any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"
#include "Platform/Scene/SceneRenderer.h"
#include "Platform/Scene/SceneSnapshot.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace tessaroy::platform {

class SceneRenderThread {
public:
    // The newest picture, for readers that may outlive the thread (a program clock's tick). Neither
    // side ever waits for the other: this thread runs below a clock's priority.
    class NewestPicture {
    public:
        SharedPixelBuffer get() const { return m_picture.load(); }
        // The picture it replaces, to be let go outside any lock.
        SharedPixelBuffer set(SharedPixelBuffer picture) { return m_picture.exchange(std::move(picture)); }

    private:
        std::atomic<SharedPixelBuffer> m_picture;
    };

    // Waits for the thread's context: fails as `SceneRenderer::make` does. `pictureDrawn` runs on
    // the render thread after each new picture.
    static std::expected<std::unique_ptr<SceneRenderThread>, QString> make(int width, int height,
        SceneRenderer::Purpose purpose = SceneRenderer::Purpose::onAir,
        std::function<void()> pictureDrawn = {});
    ~SceneRenderThread();
    SceneRenderThread(const SceneRenderThread&) = delete;
    SceneRenderThread& operator=(const SceneRenderThread&) = delete;

    void draw(std::shared_ptr<const SceneSnapshot> snapshot);
    // Draws and waits for the picture (or a newer one); the last picture when it cannot be drawn.
    SharedPixelBuffer drawAndWait(std::shared_ptr<const SceneSnapshot> snapshot);
    // A snapshot handed over and not yet begun: another would replace it.
    bool hasWaitingSnapshot() const;
    // For the next picture; a size the renderer refuses leaves the current one.
    void resize(int width, int height);
    void setWireframe(bool wireframe);
    // Until the next picture, there is none (a picture of an earlier moment is no picture of now).
    void forgetLatestFrame();

    SharedPixelBuffer latestFrame() const { return m_latestFrame->get(); }
    std::shared_ptr<const NewestPicture> newestPicture() const { return m_latestFrame; }
    std::uint64_t renderedFrameCount() const;
    std::uint64_t droppedFrameCount() const;
    std::uint64_t replacedSnapshotCount() const;
    // The renderer's device, size and rate as of its last picture.
    QString deviceInfo() const;

private:
    explicit SceneRenderThread(std::function<void()> pictureDrawn);
    void run(
        int width, int height, SceneRenderer::Purpose purpose, std::promise<std::optional<QString>>& started);
    void release(std::shared_ptr<const SceneSnapshot> snapshot);

    // Lives on the scene's thread; drawn snapshots are released in its turns of that loop.
    QObject m_releaser;
    const std::function<void()> m_pictureDrawn;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    bool m_stopping = false;
    std::shared_ptr<const SceneSnapshot> m_waiting;
    // Snapshots are numbered as they are handed over; the last one drawn or given up.
    std::uint64_t m_handedOver = 0;
    std::uint64_t m_done = 0;
    std::optional<std::pair<int, int>> m_resize;
    std::optional<bool> m_wireframe;
    const std::shared_ptr<NewestPicture> m_latestFrame = std::make_shared<NewestPicture>();
    std::uint64_t m_rendered = 0;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_replaced = 0;
    QString m_deviceInfo;
    std::thread m_thread;
};

} // namespace tessaroy::platform
