// The floating window's moves, resizes, fold and close, and how it keeps its title bar on the
// screens there are. The screens are stand-ins, so one can go away.
#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"
#include "Views/VirtualProduction/StudioTools/ScreenAreas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

class WindowTestScreens final : public ScreenAreas {
public:
    explicit WindowTestScreens(QList<QRect> areas)
        : m_areas(std::move(areas))
    {
    }
    QList<QRect> areas() const override { return m_areas; }
    void set(QList<QRect> areas)
    {
        m_areas = std::move(areas);
        Q_EMIT changed();
    }

private:
    QList<QRect> m_areas;
};

struct WindowStage : ::testing::Test {
    static constexpr QRect left {0, 0, 1600, 1000};
    static constexpr QRect right {1600, 0, 1600, 1000};
    WindowTestScreens screens {{left, right}};
    QWidget host;
    int built = 0;
    DraggableResizableWindow* window = nullptr;

    WindowStage()
    {
        host.setGeometry(0, 0, 3200, 1000);
        host.show();
        window = new DraggableResizableWindow(
            QStringLiteral("Studio Objects"),
            [this] {
                ++built;
                return new QLabel(QStringLiteral("content"));
            },
            &host, screens);
        window->show();
    }

    QWidget* titleBar() { return window->findChild<QWidget*>(QStringLiteral("floatingWindowTitleBar")); }
    QWidget* grip() { return window->findChild<QWidget*>(QStringLiteral("floatingWindowGrip")); }
    QPoint centred(QSize size) { return host.rect().center() + QPoint(1, 1) - QPoint(size.width() / 2, size.height() / 2); }

    // A drag of the bar by `by`, in global coordinates, as the pointer does it.
    void dragBar(QPoint by)
    {
        const QPoint press = titleBar()->mapToGlobal(QPoint(150, 20));
        QTest::mousePress(titleBar(), Qt::LeftButton, {}, titleBar()->mapFromGlobal(press));
        QTest::mouseMove(titleBar(), titleBar()->mapFromGlobal(press + by));
        QTest::mouseRelease(titleBar(), Qt::LeftButton, {}, titleBar()->mapFromGlobal(press + by));
    }
    // A drag of the grip by `by` in its own place, which moves as the window resizes.
    void dragGrip(QPoint by)
    {
        const QPoint press(6, 6);
        QTest::mousePress(grip(), Qt::LeftButton, {}, press);
        QTest::mouseMove(grip(), press + by);
        QTest::mouseRelease(grip(), Qt::LeftButton, {}, press + by);
    }
};

TEST_F(WindowStage, ANewWindowStandsOffTheCentreAtItsFirstSize)
{
    EXPECT_EQ(window->windowPosition(), QPoint(200, 200));
    EXPECT_EQ(window->windowSize(), QSize(300, 500));
    EXPECT_EQ(window->geometry(), QRect(centred({300, 500}) + QPoint(200, 200), QSize(300, 500)));
    ASSERT_TRUE(window->content());
    EXPECT_EQ(window->content()->size(), QSize(300, 460));
    EXPECT_EQ(built, 1);
    for (const char* name : {"Close Studio Objects", "Minimize Studio Objects", "Resize Studio Objects"})
        EXPECT_EQ(std::ranges::count_if(window->findChildren<QWidget*>(),
                      [&](const QWidget* each) { return each->accessibleName() == QString::fromUtf8(name); }),
            1)
            << name;
}

TEST_F(WindowStage, DragsMoveAndResizeOnlyPastTenPointsAndNeverBelowTheLeastSize)
{
    dragBar({6, 6});
    EXPECT_EQ(window->windowPosition(), QPoint(200, 200)) << "a drag under 10 points is no drag";
    dragBar({50, -30});
    EXPECT_EQ(window->windowPosition(), QPoint(250, 170));
    EXPECT_EQ(window->dragOffset(), QPoint(0, 0));
    EXPECT_FALSE(window->isDragging());

    dragGrip({5, 5});
    EXPECT_EQ(window->windowSize(), QSize(300, 500));
    dragGrip({-400, -600});
    EXPECT_EQ(window->windowSize(), DraggableResizableWindow::minimumWindowSize);
    EXPECT_EQ(window->content()->size(), QSize(250, 160));
    dragGrip({700, 300});
    EXPECT_EQ(window->windowSize(), QSize(950, 500)) << "no most size";
    EXPECT_EQ(window->windowPosition(), QPoint(250, 170)) << "a resize leaves the position";
}

TEST_F(WindowStage, FoldingKeepsTheSizeAndBuildsTheContentAnewAndClosingIsForGood)
{
    dragGrip({100, 100});
    ASSERT_EQ(window->windowSize(), QSize(400, 600));
    static_cast<QAbstractButton*>(window->findChild<QWidget*>(QStringLiteral("floatingWindowMinimizeButton")))->click();
    EXPECT_EQ(window->size(), QSize(400, 40));
    EXPECT_EQ(window->content(), nullptr);
    EXPECT_FALSE(grip()->isVisible());
    dragGrip({100, 100});
    EXPECT_EQ(window->windowSize(), QSize(400, 600)) << "folded, there is no grip to resize by";
    window->toggleMinimized();
    EXPECT_EQ(window->size(), QSize(400, 600));
    EXPECT_EQ(built, 2);

    static_cast<QAbstractButton*>(window->findChild<QWidget*>(QStringLiteral("floatingWindowCloseButton")))->click();
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_FALSE(window->isVisible()) << "only a new window shows again";
}

TEST_F(WindowStage, TheTitleBarStaysOnAScreenThatExists)
{
    // Onto the right screen, where it stays.
    dragBar({1200, 0});
    EXPECT_EQ(window->windowPosition(), QPoint(1400, 200));
    const QRect onRight = window->geometry();
    EXPECT_TRUE(right.contains(window->mapToGlobal(QPoint(0, 0))));

    // The right screen goes: the bar comes back onto the nearest screen left, whole.
    screens.set({left});
    const QRect bar(window->mapToGlobal(QPoint(0, 0)), QSize(window->width(), DraggableResizableWindow::titleBarHeight));
    EXPECT_TRUE(left.contains(bar)) << bar.x() << "," << bar.y();
    EXPECT_EQ(bar.right(), left.right());
    EXPECT_EQ(window->geometry().y(), onRight.y()) << "only as far as needed";

    // Partly off the screen is fine while enough of the bar is in reach; off every screen is not.
    dragBar({-1400, 0});
    const QPoint partly = window->windowPosition();
    dragBar({0, 400});
    EXPECT_EQ(window->windowPosition(), partly + QPoint(0, 400)) << "a bar still whole on the screen stays where it is put";
    dragBar({0, 600});
    const QRect dropped(window->mapToGlobal(QPoint(0, 0)), QSize(window->width(), DraggableResizableWindow::titleBarHeight));
    EXPECT_TRUE(left.contains(dropped)) << "dragged below every screen, the bar comes back";
    EXPECT_EQ(dropped.bottom(), left.bottom());

    // With no screen showing any of the host there is nowhere to bring it.
    const QPoint before = window->windowPosition();
    screens.set({});
    EXPECT_EQ(window->windowPosition(), before);
}

} // namespace
