#include "Views/Style/DarkScrollBar.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using tessaroy::views::DarkScrollBar;

// A scroll area on a dark surface shows a thin light handle on a clear track, with no arrow buttons:
// not the desktop's light bar.
TEST(DarkScrollBar, ItIsAThinLightHandleOnAClearTrack)
{
    QScrollArea area;
    DarkScrollBar::applyTo(&area);
    auto* content = new QLabel(QStringLiteral("content"));
    content->setFixedSize(600, 1200);
    area.setWidget(content);
    area.resize(200, 300);
    area.show();
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), DarkScrollBar::thickness);
    EXPECT_EQ(area.horizontalScrollBar()->sizeHint().height(), DarkScrollBar::thickness);

    // Laid over black: the handle from the top (the value is 0), the clear track below it.
    QImage picture(bar->size(), QImage::Format_ARGB32);
    picture.fill(Qt::black);
    bar->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const int middle = bar->width() / 2;
    const QColor handle = picture.pixelColor(middle, 8);
    EXPECT_GT(handle.lightness(), 40) << "the handle shows on the dark surface";
    EXPECT_LT(handle.lightness(), 120) << "a soft handle, not the desktop's light bar";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_LT(picture.pixelColor(x, y).lightness(), 120) << x << "," << y;
    }
    EXPECT_EQ(picture.pixelColor(middle, picture.height() - 2), QColor(Qt::black)) << "a clear track, no arrow";
}
