// The floating window: a tool window of the desktop's own over its host, placed inside the room the
// host gives it, folded by its own "−", and closed for good.
#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Opens a floating window over a host widget and checks how it is placed, folded, hidden and
// closed. The host passes two functions: one builds the content, counted in built, and one reports
// the room, which is in the host's coordinates. The content exists only while the window is
// unfolded, so each return from a fold calls the builder again. The fixture deletes nothing
// itself, as the host is the window's Qt parent and destroys it.
struct WindowStage : ::testing::Test {
    QWidget host;
    QRect room {280, 0, 1000, 900};
    int built = 0;
    DraggableResizableWindow* window = nullptr;

    WindowStage()
    {
        host.setGeometry(100, 50, 1600, 900);
        host.show();
        window = new DraggableResizableWindow(
            QStringLiteral("Studio Objects"),
            [this] {
                ++built;
                return new QLabel(QStringLiteral("content"));
            },
            &host, [this] { return room; });
    }
};

TEST_F(WindowStage, ItIsADesktopToolWindowOfItsHostWithTheContentBuiltOnce)
{
    window->show();
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->parentWidget(), &host) << "it stays with the host's window";
    EXPECT_EQ(window->windowTitle(), "Studio Objects");
    EXPECT_EQ(window->accessibleName(), "Studio Objects");
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(window->content());
    const auto buttons = window->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1) << "the window manager draws the others";
    EXPECT_EQ(buttons.front()->text(), "−");
    EXPECT_EQ(buttons.front()->accessibleName(), "Minimize Studio Objects");
}

TEST_F(WindowStage, MinusFoldsToTheBarsAndBackWithTheContentBuiltAnew)
{
    window->show();
    window->resize(320, 460);
    auto* minimize = window->findChild<QAbstractButton*>(QStringLiteral("floatingWindowMinimizeButton"));
    ASSERT_TRUE(minimize);
    // Read before the fold, so the folded height can be compared with the bar alone.
    const int barHeight = window->findChild<QWidget*>(QStringLiteral("floatingWindowFoldBar"))->height();

    minimize->click();
    EXPECT_TRUE(window->isMinimized());
    // A pointer taken from content() must not be kept across a fold; after it there is a new
    // widget.
    EXPECT_EQ(window->content(), nullptr) << "the content goes with the fold";
    EXPECT_EQ(window->height(), barHeight);
    EXPECT_EQ(window->width(), 320);
    EXPECT_TRUE(minimize->isVisible()) << "the fold keeps its way back";

    minimize->click();
    EXPECT_FALSE(window->isMinimized());
    ASSERT_TRUE(window->content());
    EXPECT_TRUE(window->content()->isVisible());
    EXPECT_EQ(built, 2) << "built anew on return";
    EXPECT_EQ(window->size(), QSize(320, 460)) << "the size is kept through the fold";
    EXPECT_EQ(window->minimumSize(), DraggableResizableWindow::minimumWindowSize);
}

TEST_F(WindowStage, ItOpensInsideTheRoomAndNeverPastItsEdge)
{
    struct Case {
        QRect room;
        QRect placed;
    };
    const int m = DraggableResizableWindow::roomMargin;
    // The size asked for is 300 by 500. The first room holds it whole, the second shrinks it to
    // what the margins leave, and in the third nothing is left, so the size stops at 0 instead of
    // going negative.
    const std::array cases {
        Case {{280, 0, 1000, 900}, {280 + m, m, 300, 500}},
        Case {{0, 0, 200, 300}, {m, m, 200 - 2 * m, 300 - 2 * m}},
        Case {{0, 0, 10, 10}, {m, m, 0, 0}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(DraggableResizableWindow::placement(each.room, DraggableResizableWindow::initialSize),
            each.placed);

    window->show();
    // placement() works in host coordinates, but a top-level window's geometry is in screen
    // coordinates, hence mapToGlobal.
    EXPECT_EQ(window->geometry(), QRect(host.mapToGlobal(QPoint(280 + m, m)), QSize(300, 500)));
    // Moved by the operator, it keeps its place when shown again.
    window->move(window->pos() + QPoint(40, 0));
    const QPoint moved = window->pos();
    // Hiding is not closing: a hidden window can be shown again, and placement in the room is not
    // repeated then.
    window->hide();
    window->show();
    EXPECT_EQ(window->pos(), moved);
}

TEST_F(WindowStage, ClosingIsForGood)
{
    window->show();
    // From here isClosed() stays set and a later show() has no effect, so the host has to create
    // another window.
    window->close();
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_FALSE(window->isVisible()) << "only a new window shows again";
}

} // namespace
