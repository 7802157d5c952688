#include "Output/OutputFrameRenderer.h"
#include "Output/OutputMappingManager.h"

#include <gtest/gtest.h>

#include <QPainter>

using tessaroy::output::OutputFrameRenderer;
using tessaroy::output::OutputMapping;

namespace {

const QSize canvas(192, 108);

QImage solid(QColor color, QSize size = canvas)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Left half red, right half green.
QImage halves()
{
    QImage image = solid(Qt::red);
    QPainter(&image).fillRect(QRect(96, 0, 96, 108), Qt::green);
    return image;
}

bool lit(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 200;
}

} // namespace

TEST(OutputFrameRendererTest, EachBuiltInPresetLandsWhereItsNameSays)
{
    struct Case {
        const char* name;
        QRect inside;
        QRect outside;
    };
    const Case cases[] = {
        {"Full Screen", {2, 2, 188, 104}, {}},
        {"Center 80%", {22, 13, 148, 82}, {0, 0, 18, 9}},
        {"Top Half", {2, 2, 188, 50}, {2, 56, 188, 50}},
        {"Bottom Half", {2, 56, 188, 50}, {2, 2, 188, 50}},
        {"Left Third", {2, 2, 59, 104}, {66, 2, 124, 104}},
        {"Right Third", {131, 2, 59, 104}, {2, 2, 124, 104}},
    };
    const auto presets = tessaroy::output::OutputMappingManager::builtInPresets();
    for (const Case& c : cases) {
        const auto preset = std::find_if(presets.cbegin(), presets.cend(),
            [&](const auto& p) { return p.name == QString::fromUtf8(c.name); });
        ASSERT_NE(preset, presets.cend()) << c.name;
        const QImage output = OutputFrameRenderer::render(solid(Qt::white), canvas, preset->mapping);
        for (const QPoint corner : {c.inside.topLeft(), c.inside.bottomRight()}) {
            EXPECT_TRUE(lit(output, corner.x(), corner.y()))
                << c.name << " at " << corner.x() << "," << corner.y();
        }
        if (c.outside.isNull())
            continue;
        for (const QPoint corner : {c.outside.topLeft(), c.outside.bottomRight()}) {
            EXPECT_FALSE(lit(output, corner.x(), corner.y()))
                << c.name << " at " << corner.x() << "," << corner.y();
        }
    }
}

TEST(OutputFrameRendererTest, RotationTurnsClockwiseAboutTheBoxCentre)
{
    // A box centred at (48, 27), off the canvas centre, 57.6 by 32.4 pixels, turned a quarter clockwise:
    // it stands 32.4 wide and 57.6 high about the same centre, and its left (red) half is now on top.
    OutputMapping mapping(QPointF(0.1, 0.1), QSizeF(0.3, 0.3), 90, 1);
    const QImage output = OutputFrameRenderer::render(halves(), canvas, mapping);
    EXPECT_EQ(QColor(output.pixel(48, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(output.pixel(48, 45)), QColor(Qt::green));
    // Inside the unturned box, outside the turned one.
    EXPECT_EQ(QColor(output.pixel(24, 27)), QColor(Qt::black));
    // Turned about the canvas centre instead, the box's centre would be at (123, 6).
    EXPECT_EQ(QColor(output.pixel(123, 10)), QColor(Qt::black));
}

TEST(OutputFrameRendererTest, OpacityFadesAgainstBlackAndAPictureIsFittedWhole)
{
    OutputMapping faded;
    faded.opacity = 0.5f;
    const QImage half = OutputFrameRenderer::render(solid(Qt::white), canvas, faded);
    EXPECT_NEAR(qRed(half.pixel(96, 54)), 128, 2);
    faded.opacity = 0;
    EXPECT_EQ(QColor(OutputFrameRenderer::render(solid(Qt::white), canvas, faded).pixel(96, 54)),
        QColor(Qt::black));

    // A square picture on a 16:9 output is pillarboxed.
    const QImage square = OutputFrameRenderer::render(solid(Qt::white, {50, 50}), canvas, OutputMapping());
    EXPECT_TRUE(lit(square, 96, 54));
    EXPECT_FALSE(lit(square, 10, 54));
}
