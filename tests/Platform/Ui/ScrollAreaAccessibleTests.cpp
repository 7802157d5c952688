#include "Platform/Ui/ScrollAreaAccessible.h"

#include "Support/EventLoop.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using tessaroy::platform::ScrollAreaAccessible;

// A client that counted the children while the bar showed asks for the last of them after the bar
// has hidden: it is told there is none, and the count follows the bar.
TEST(ScrollAreaAccessible, AnIndexPastTheChildrenAfterTheBarHidesAnswersNothing)
{
    ScrollAreaAccessible::install();
    QScrollArea area;
    area.resize(200, 150);
    auto* rows = new QWidget;
    rows->setMinimumHeight(600);
    area.setWidget(rows);
    area.setWidgetResizable(true);
    area.show();
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(reading, nullptr);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return area.verticalScrollBar()->isVisible(); }));
    const int counted = reading->childCount();
    ASSERT_EQ(counted, 2);
    EXPECT_EQ(reading->child(0)->object(), area.viewport());
    EXPECT_EQ(reading->child(1)->object(), area.verticalScrollBar()->parentWidget());
    EXPECT_EQ(reading->indexOfChild(reading->child(1)), 1);

    rows->setMinimumHeight(10);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return !area.verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(reading->childCount(), 1);
    for (int stale : {-1, counted - 1, counted, 1000})
        EXPECT_EQ(reading->child(stale), nullptr) << "index " << stale;
    EXPECT_EQ(reading->child(0)->object(), area.viewport());
}
