/*
 * Draws a picture through a many-rectangled region with the function under test, and once more as
 * a single clipped draw, and requires the two results to be equal pixel by pixel. The picture's
 * colours depend on position, so a piece taken from the wrong place shows up. The sizes cover
 * drawing one to one, stretching, and a high pixel ratio.
 */
#include "Views/Controls/RegionImageDraw.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>

using tessaroy::views::drawImageOverRegion;

namespace {

// A picture whose every pixel says where it lies.
QImage numberedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // Red grows with x and green with y: at width 40, column 20 gets 20 * 255 / 39 = 130. The
    // lower bound of 1 avoids dividing by zero for a side of one pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 90));
    return picture;
}

// A region of many rectangles, as a rounded mask makes, with a hole where nothing may be drawn.
QRegion roundedWithHole()
{
    QRegion region(0, 0, 40, 30);
    // Row 0 loses four pixels at each end and row 3 loses one, which rounds the two upper corners.
    for (int row = 0; row < 4; ++row) {
        region -= QRegion(0, row, 4 - row, 1);
        region -= QRegion(36 + row, row, 4 - row, 1);
    }
    return region - QRegion(10, 10, 5, 5);
}

} // namespace

TEST(RegionImageDraw, DrawsThePictureInsideTheRegionOnlyAsOneDrawWouldThere)
{
    struct Case {
        const char* name;
        QSize picture;
        qreal pixelRatio;
    };
    for (const Case& each : {Case {"same size", {40, 30}, 1}, Case {"stretched", {20, 15}, 1},
             Case {"at twice the pixels", {80, 60}, 2}}) {
        SCOPED_TRACE(each.name);
        QImage picture = numberedPicture(each.picture.width(), each.picture.height());
        picture.setDevicePixelRatio(each.pixelRatio);
        const QRegion region = roundedWithHole();
        // Blue is 90 throughout the picture and 255 in magenta, so a drawn pixel cannot pass for
        // an untouched one.
        const QColor untouched(Qt::magenta);

        QImage drawn(40, 30, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(untouched);
        {
            QPainter painter(&drawn);
            drawImageOverRegion(painter, region, QRectF(0, 0, 40, 30), picture);
        }
        QImage expected(40, 30, QImage::Format_ARGB32_Premultiplied);
        expected.fill(untouched);
        {
            QPainter painter(&expected);
            painter.setClipRegion(region);
            painter.drawImage(QRectF(0, 0, 40, 30), picture);
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << "at " << x << ", " << y;
        // Checked separately, because the comparison above would also pass if both images were
        // painted here.
        EXPECT_EQ(drawn.pixelColor(12, 12), untouched) << "the hole";
        EXPECT_EQ(drawn.pixelColor(0, 0), untouched) << "the corner";
    }
}
