#include "Platform/Runtime/QueuedPost.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <thread>

using tessaroy::test::spinUntil;

// Qt's painter splits a large fill over Qt's global pool and waits for it: work of ours holding
// every worker must not hold a drawing up.
TEST(WorkerPool, DrawingGoesOnWhileEveryWorkerIsBusy)
{
    const int workers = tessaroy::platform::workerPool().maxThreadCount();
    std::atomic<int> started = 0;
    std::atomic<int> heldToTheEnd = 0;
    std::atomic<bool> drawn = false;
    for (int worker = 0; worker < workers; ++worker) {
        tessaroy::platform::postToThreadPool([&] {
            ++started;
            // Held until the drawing is done, or for long enough to tell a drawing that waited.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!drawn && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!drawn)
                ++heldToTheEnd;
        });
    }
    ASSERT_TRUE(spinUntil([&] { return started == workers; }));

    QImage canvas(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), QColor(10, 20, 30, 128));
    painter.end();
    drawn = true;

    tessaroy::platform::workerPool().waitForDone();
    EXPECT_EQ(heldToTheEnd, 0);
    // Half of the dark colour over the white.
    EXPECT_NEAR(canvas.pixelColor(800, 500).red(), 133, 2);
}
