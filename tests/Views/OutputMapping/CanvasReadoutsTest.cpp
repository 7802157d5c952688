/*
 * Checks the grid and the label pill that are painted over the output canvas, first by their
 * geometry and then by the pixels they leave. Both are small value types: they are built from a
 * size or some texts, asked for lines or a size, and painted with a caller's QPainter. The pixel
 * tests paint on a plain image and sample points chosen so that a single part of the drawing can
 * account for the colour.
 */
#include "Views/OutputMapping/GridOverlay.h"
#include "Views/OutputMapping/InfoPill.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using tessaroy::views::GridOverlay;
using tessaroy::views::InfoPill;

namespace {

// Picks out the lines of one direction and gives the coordinate each sits at. Slanted and
// zero-length lines match neither direction, so a caller has to compare the total count as well to
// notice them.
QList<double> positions(const QList<QLineF>& lines, bool vertical)
{
    QList<double> found;
    for (const QLineF& line : lines)
        if ((line.x1() == line.x2()) == vertical && (line.y1() == line.y2()) != vertical)
            found.append(vertical ? line.x1() : line.y1());
    return found;
}

TEST(GridOverlayTest, FiftyPointSquaresFromTheTopLeftCorner)
{
    // The second size is not a multiple of 50. The remaining 20 and 10 points get no line, so both
    // sizes have nine verticals and five horizontals. In the first, the last lines fall exactly on
    // the far edges.
    const struct {
        QSizeF size;
        QList<double> verticals;
        QList<double> horizontals;
    } cases[] = {
        {{400, 200}, {0, 50, 100, 150, 200, 250, 300, 350, 400}, {0, 50, 100, 150, 200}},
        {{420, 210}, {0, 50, 100, 150, 200, 250, 300, 350, 400}, {0, 50, 100, 150, 200}},
    };
    for (const auto& c : cases) {
        const GridOverlay grid {c.size, 0.3};
        const QList<QLineF> lines = grid.lines();
        EXPECT_EQ(positions(lines, true), c.verticals);
        EXPECT_EQ(positions(lines, false), c.horizontals);
        EXPECT_EQ(lines.size(), c.verticals.size() + c.horizontals.size());
        // Verticals come first, starting at the left edge, and span the full height even when that
        // is not a multiple of 50.
        EXPECT_EQ(lines.front(), QLineF(0, 0, 0, c.size.height()));
    }
    const GridOverlay empty {{0, 0}, 0.3};
    // Position 0 is drawn for any size, so an empty area still gives one line each way, both of no
    // length.
    EXPECT_EQ(empty.lines(), QList<QLineF>({QLineF(0, 0, 0, 0), QLineF(0, 0, 0, 0)}));
}

TEST(GridOverlayTest, LinesShowOnlyAboveZeroOpacity)
{
    for (const double opacity : {0.0, 0.5, 1.0}) {
        QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            GridOverlay {{120, 120}, opacity}.paint(painter);
        }
        // Between two lines nothing is drawn; on a line the white shows at its opacity.
        EXPECT_EQ(qGray(image.pixel(25, 25)), 0);
        // x = 50 lies on a vertical line, and y = 25 is midway between two horizontals, so just
        // one line touches this pixel.
        const int onLine = qGray(image.pixel(50, 25));
        EXPECT_EQ(onLine > 0, opacity > 0);
    }
}

TEST(InfoPillTest, TitleAndValueOnADarkBorderedLabel)
{
    const InfoPill pill {QStringLiteral("Size"), QStringLiteral("1920×1080"), QColor(48, 209, 88)};
    EXPECT_EQ(pill.text(), QStringLiteral("Size 1920×1080"));
    EXPECT_EQ(InfoPill::valueFont().weight(), QFont::Medium);
    const QSizeF size = pill.size();
    const QFontMetricsF title(InfoPill::titleFont());
    const QFontMetricsF value(InfoPill::valueFont());
    // The width is 8 points of padding, the title, a gap of 4, the value and 8 points again. The
    // height takes the taller font plus 4 above and below.
    EXPECT_DOUBLE_EQ(
        size.width(), title.horizontalAdvance(pill.title) + 4 + value.horizontalAdvance(pill.value) + 16);
    EXPECT_DOUBLE_EQ(size.height(), std::max(title.height(), value.height()) + 8);

    // Twenty extra pixels leave a white margin around a pill painted at (10, 10).
    QImage image(size.toSize() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        EXPECT_EQ(pill.paint(painter, {10, 10}), QRectF(QPointF(10, 10), size));
    }
    // Black at 60 % over white inside the padding, and white outside the rounded corner.
    EXPECT_NEAR(qRed(image.pixel(10 + int(size.width() / 2), 12)), 102, 3);
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    // The border in the value's colour at half strength along the top edge.
    const QColor border = image.pixel(10 + int(size.width() / 2), 10);
    // The fill alone is a neutral grey with equal channels, so more green than red must come from
    // the border.
    EXPECT_GT(border.green(), border.red());
    // The value's text in its colour, the title's in a muted white.
    bool green = false;
    // Starts after the padding, the title and the gap, so the pixels searched belong to the value.
    for (int x = 10 + int(8 + title.horizontalAdvance(pill.title) + 4); x < 10 + int(size.width()) - 8; ++x)
        for (int y = 14; y < 10 + int(size.height()) - 4; ++y) {
            const QColor c = image.pixel(x, y);
            // Grey has equal green and red and cannot pass both limits. One match is enough,
            // because the edges of the glyphs blend with the background.
            green = green || (c.green() > 150 && c.red() < 120);
        }
    EXPECT_TRUE(green);
}

} // namespace
