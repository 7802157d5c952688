// The floating window: a tool window of the desktop's own over its host, placed inside the room the
// host gives it, and closed for good.
#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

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
    EXPECT_TRUE(window->findChildren<QAbstractButton*>().isEmpty()) << "the window manager draws its buttons";
}

TEST_F(WindowStage, ItOpensInsideTheRoomAndNeverPastItsEdge)
{
    struct Case {
        QRect room;
        QRect placed;
    };
    const int m = DraggableResizableWindow::roomMargin;
    const std::array cases {
        Case {{280, 0, 1000, 900}, {280 + m, m, 300, 500}},
        Case {{0, 0, 200, 300}, {m, m, 200 - 2 * m, 300 - 2 * m}},
        Case {{0, 0, 10, 10}, {m, m, 0, 0}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(DraggableResizableWindow::placement(each.room, DraggableResizableWindow::initialSize),
            each.placed);

    window->show();
    EXPECT_EQ(window->geometry(), QRect(host.mapToGlobal(QPoint(280 + m, m)), QSize(300, 500)));
    // Moved by the operator, it keeps its place when shown again.
    window->move(window->pos() + QPoint(40, 0));
    const QPoint moved = window->pos();
    window->hide();
    window->show();
    EXPECT_EQ(window->pos(), moved);
}

TEST_F(WindowStage, ClosingIsForGood)
{
    window->show();
    window->close();
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_FALSE(window->isVisible()) << "only a new window shows again";
}

} // namespace
