#include "App/MainWindow.h"
#include "Platform/Settings/UserDefaults.h"

#include <QGuiApplication>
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
