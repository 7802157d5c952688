#include "Output/OutputWindow.h"
#include "Output/ScreenDisplayProvider.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "Support/EventLoop.h"

#include <set>
#include <thread>

using tessaroy::output::DisplayInfo;
using tessaroy::output::OutputWindow;
using tessaroy::output::ScreenDisplayProvider;

// Run by the "output_two_screens_onscreen" test on an X display with two screens of the same name and
// origin; anywhere else there is nothing to tell apart.
TEST(ScreenDisplayProviderOnScreen, TwoXScreensAreTwoDisplaysAndTheOutputOpensOnTheSecond)
{
    if (QGuiApplication::platformName() != u"xcb" || QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "needs an X display with two screens";
    ScreenDisplayProvider provider;
    const auto displays = provider.activeDisplays();
    ASSERT_TRUE(displays);
    ASSERT_EQ(displays->size(), 2u);
    EXPECT_NE(displays->at(0).id, displays->at(1).id);
    EXPECT_TRUE(displays->at(0).isMain);
    EXPECT_FALSE(displays->at(1).isMain);
    EXPECT_EQ(ScreenDisplayProvider::xScreenNumber(*QGuiApplication::screens()[1]), 1);
    // Stable across scans.
    EXPECT_EQ(provider.activeDisplays()->at(1).id, displays->at(1).id);

    const DisplayInfo second = DisplayInfo::describe(displays->at(1));
    // Called by what the system knows of it (Xvfb gives a connector name only), not by its id.
    EXPECT_EQ(second.name, QGuiApplication::screens()[1]->name().simplified());
    EXPECT_FALSE(second.name.contains(QString::number(second.id)));
    auto surface = provider.openSurface(second);
    ASSERT_TRUE(surface);
    auto* window = dynamic_cast<OutputWindow*>(surface->get());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->screen(), QGuiApplication::screens()[1]);
    EXPECT_EQ(window->title(), QStringLiteral("Tessaroy LED Output"));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ((*surface)->pixelSize(), QGuiApplication::screens()[1]->geometry().size());

    // Painted from another thread, as the render clock does, and on the X screen without the main loop.
    QImage white((*surface)->pixelSize(), QImage::Format_RGB32);
    white.fill(Qt::white);
    std::thread([&] { (*surface)->present(white); }).join();
    EXPECT_TRUE(tessaroy::test::spinUntil([&] {
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        return !shown.isNull() && qGray(shown.pixel(shown.width() / 2, shown.height() / 2)) == 255;
    }));

    DisplayInfo missing = second;
    missing.id ^= 0x5a5a5a5a;
    EXPECT_FALSE(provider.openSurface(missing));
}
