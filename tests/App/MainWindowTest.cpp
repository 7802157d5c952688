#include "App/MainWindow.h"
#include "Platform/Settings/UserDefaults.h"
#include "Support/EventLoop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

using tessaroy::app::MainWindow;

// A production needs the room: the first opening fills the screen's available area; after that the
// window opens where the operator left it.
TEST(MainWindow, FillsTheScreenTheFirstTimeThenOpensWhereItWasLeft)
{
    // Another test of this program may have closed a main window before.
    tessaroy::platform::UserDefaults::standard().remove(QStringLiteral("windowGeometry/main"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect left(available.topLeft() + QPoint(40, 30), MainWindow::signInMinimumSize);
    {
        MainWindow first;
        EXPECT_EQ(first.geometry(), available);
        first.show();
        first.setGeometry(left);
        first.hide();
    }
    MainWindow again;
    EXPECT_EQ(again.geometry(), left);
}

// Hiding a large root's whole tree in the turn that makes the next one held the window up: the root
// replaced stays under the new one, unseen, until it is deleted a few turns later.
TEST(MainWindow, AReplacedRootStaysCoveredUntilItGoes)
{
    MainWindow window;
    auto* shown = new QWidget;
    shown->setPalette(QPalette(Qt::red));
    shown->setAutoFillBackground(true);
    window.setRoot(shown, MainWindow::signInMinimumSize);
    window.show();
    const QPointer<QWidget> replaced = shown;
    auto* next = new QWidget;
    window.setRoot(next, MainWindow::signInMinimumSize);

    EXPECT_EQ(window.root(), next);
    EXPECT_TRUE(replaced->isVisible()) << "hidden in the turn that made the next root";
    const QImage picture = window.grab().toImage();
    EXPECT_NE(picture.pixelColor(picture.rect().center()), QColor(Qt::red)) << "the replaced root shows";
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return replaced.isNull(); }));
}
