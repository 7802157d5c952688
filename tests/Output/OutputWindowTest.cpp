#include "Output/OutputWindow.h"
#include "Output/ExternalOutputRenderer.h"

#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <atomic>
#include <thread>

using tessaroy::output::ExternalOutputRenderer;
using tessaroy::output::OutputWindow;

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// What the window shows, read back from the screen offscreen.
QImage shownBy(const OutputWindow& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

// The main thread runs no event loop while the other thread presents: a picture that reaches the
// screen was painted on that thread.
void onOtherThread(const std::function<void()>& work)
{
    std::thread paintingThread(work);
    paintingThread.join();
}

TEST(OutputWindowTest, PaintsFromThePresentingThreadAndKeepsTheNewest)
{
    OutputWindow window(*QGuiApplication::primaryScreen());
    onOtherThread([&window] {
        window.present(filled(window.pixelSize(), Qt::red));
        window.present(filled(window.pixelSize(), Qt::blue));
    });
    const QImage shown = shownBy(window);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::blue));
}

// The render clock takes the newest of the program's pictures and paints it from its own thread.
TEST(OutputWindowTest, TheRenderThreadShowsOnlyTheNewestProgramPicture)
{
    OutputWindow window(*QGuiApplication::primaryScreen());
    tessaroy::production::CompositedFrameBroadcast program;
    auto ticks = std::make_unique<tessaroy::video::ManualDisplayTickSource>();
    tessaroy::video::ManualDisplayTickSource& clock = *ticks;
    const auto reader = program.openReader();
    ExternalOutputRenderer renderer(reader, window, window.pixelSize(), std::move(ticks));
    renderer.start();
    std::uint64_t sequence = 0;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        program.publish({*tessaroy::platform::Texture::fromImage(filled({160, 90}, colour)), 0, ++sequence});
    onOtherThread([&clock] { clock.tick(1); });

    EXPECT_EQ(renderer.drawnFrameCount(), 1u);
    EXPECT_EQ(reader->droppedCount(), 2u);
    const QImage shown = shownBy(window);
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::blue));
}

// As the window manager closes it (Alt+F4) while the render clock paints: Qt takes the platform window
// down on the main thread, and the painting thread must not be inside it then or paint into it after.
TEST(OutputWindowTest, ClosedFromOutsideWhileTheRenderClockPaints)
{
    OutputWindow window(*QGuiApplication::primaryScreen());
    int closes = 0;
    const auto closed = window.closedByUser.connect([&closes] { ++closes; });
    tessaroy::production::CompositedFrameBroadcast program;
    auto ticks = std::make_unique<tessaroy::video::ManualDisplayTickSource>();
    tessaroy::video::ManualDisplayTickSource& clock = *ticks;
    ExternalOutputRenderer renderer(program.openReader(), window, window.pixelSize(), std::move(ticks));
    renderer.start();
    const tessaroy::platform::SharedTexture pictures[]
        = {*tessaroy::platform::Texture::fromImage(filled({160, 90}, Qt::red)),
            *tessaroy::platform::Texture::fromImage(filled({160, 90}, Qt::blue))};
    std::atomic<bool> painting = true;
    std::thread renderThread([&] {
        for (std::uint64_t sequence = 1; painting.load(); ++sequence) {
            program.publish({pictures[sequence % 2], 0, sequence});
            clock.tick(sequence);
        }
    });
    const auto drawnAtLeast = [&renderer](std::uint64_t count) {
        while (renderer.drawnFrameCount() < count)
            std::this_thread::yield();
    };
    drawnAtLeast(3);

    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    // The clock goes on until the display manager, told of the close, stops it.
    drawnAtLeast(renderer.drawnFrameCount() + 3);
    painting = false;
    renderThread.join();

    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.handle()) << "the platform window is gone";
}

TEST(OutputWindowTest, HidesAtOnceWhenItsScreenGoes)
{
    QScreen& screen = *QGuiApplication::primaryScreen();
    OutputWindow window(screen);
    ASSERT_TRUE(window.isVisible());
    // As Qt tells of a display unplugged; the screen itself is one we cannot take away here.
    Q_EMIT qApp->screenRemoved(&screen);
    EXPECT_FALSE(window.isVisible());
    onOtherThread([&window] { window.present(filled(window.pixelSize(), Qt::white)); });
    EXPECT_FALSE(window.isVisible());
}

} // namespace
