#include "Output/OutputWindow.h"
#include "Output/ExternalOutputRenderer.h"
#include "Output/OutputPlaceholder.h"

#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <thread>

using tessaroy::output::ExternalOutputRenderer;
using tessaroy::output::OutputPlaceholder;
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

TEST(OutputWindowTest, ShowsThePlaceholdersThroughTheRenderer)
{
    const struct {
        OutputPlaceholder placeholder;
    } cases[] = {{{QStringLiteral("No Program Source"), OutputPlaceholder::grey}},
        {{QStringLiteral("Virtual: Wide"), OutputPlaceholder::teal}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder.text.toStdString());
        OutputWindow window(*QGuiApplication::primaryScreen());
        tessaroy::production::CompositedFrameBroadcast program;
        auto ticks = std::make_unique<tessaroy::video::ManualDisplayTickSource>();
        tessaroy::video::ManualDisplayTickSource& clock = *ticks;
        ExternalOutputRenderer renderer(program.openReader(), window, window.pixelSize(), std::move(ticks));
        renderer.setPlaceholder(c.placeholder.draw());
        renderer.start();
        onOtherThread([&clock] { clock.tick(1); });

        const QImage shown = shownBy(window);
        ASSERT_FALSE(shown.isNull());
        // The tint at 30 % on black, left of the text (the letterbox bands, if any, are above and below).
        const QColor corner = shown.pixel(shown.width() / 20, shown.height() / 2);
        EXPECT_NEAR(corner.red(), c.placeholder.colour.red() * 0.3, 3);
        EXPECT_NEAR(corner.green(), c.placeholder.colour.green() * 0.3, 3);
        EXPECT_NEAR(corner.blue(), c.placeholder.colour.blue() * 0.3, 3);
        // White letters across the middle.
        int lit = 0;
        for (int x = 0; x < shown.width(); ++x)
            lit += qGray(shown.pixel(x, shown.height() / 2)) > 200;
        EXPECT_GT(lit, 0);
    }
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
