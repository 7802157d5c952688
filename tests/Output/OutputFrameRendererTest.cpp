/*
 * Checks where and how a picture lands on the output under a mapping of position, size, rotation,
 * scale and opacity. Some tests go through the frame renderer with whole images; others turn the
 * mapping into uniforms and run the kernel directly on pixel planes, or find it by name and run it
 * on textures. The direct tests compare the kernel's filters and its two walks with each other, so
 * they lean on the renderer tests for the right place. Most checks read single pixels well away
 * from edges, where blending could blur the answer.
 */
#include "Output/OutputFrameRenderer.h"
#include "Output/OutputMappingKernel.h"
#include "Output/OutputMappingManager.h"

#include <gtest/gtest.h>

#include "Platform/Gfx/KernelRegistry.h"

#include <QPainter>

#include <numbers>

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
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the return.
    QPainter(&image).fillRect(QRect(96, 0, 96, 108), Qt::green);
    return image;
}

// Meant for white pictures on black: white has a grey value of 255, but pure green only 127 and
// pure red 87, so neither counts as lit.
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
    // The areas keep a few pixels off the true edges. Center 80% covers 19.2 to 172.8 across and
    // 10.8 to 97.2 down; its tested corners are (22, 13) and (169, 94), as QRect's bottomRight()
    // is the last pixel inside. Left Third ends at 64, so inside stops at 60 and outside starts at
    // 66.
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
        // Must stop the test here, as the iterator is dereferenced next.
        ASSERT_NE(preset, presets.cend()) << c.name;
        // The white picture has the canvas's shape, so no bars of its own can darken the corners
        // of a box.
        const QImage output = OutputFrameRenderer::render(solid(Qt::white), canvas, preset->mapping);
        for (const QPoint corner : {c.inside.topLeft(), c.inside.bottomRight()}) {
            EXPECT_TRUE(lit(output, corner.x(), corner.y()))
                << c.name << " at " << corner.x() << "," << corner.y();
        }
        // Full Screen leaves nothing uncovered; its empty outside area is a null rectangle.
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
    // Unturned, the box spans 19.2 to 76.8 across and 10.8 to 43.2 down; turned, 31.8 to 64.2
    // across and -1.8 to 55.8 down. So (48, 45) is covered only after the turn and (24, 27) only
    // before it. A turn the other way would swap red and green.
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
    // Half of 255 is 127.5; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(qRed(half.pixel(96, 54)), 128, 2);
    faded.opacity = 0;
    EXPECT_EQ(QColor(OutputFrameRenderer::render(solid(Qt::white), canvas, faded).pixel(96, 54)),
        QColor(Qt::black));

    // A square picture on a 16:9 output is pillarboxed.
    const QImage square = OutputFrameRenderer::render(solid(Qt::white, {50, 50}), canvas, OutputMapping());
    // The 50 by 50 picture grows 2.16 times to 108 by 108, which leaves bars of 42 pixels on both
    // sides. Column 96 is in the picture and column 10 in the left bar.
    EXPECT_TRUE(lit(square, 96, 54));
    EXPECT_FALSE(lit(square, 10, 54));
}

TEST(OutputFrameRendererTest, UniformsCarryTheMappingAsTheKernelsReadIt)
{
    OutputMapping mapping(QPointF(0.1, 0.2), QSizeF(0.5, 0.25), 90, 2);
    mapping.opacity = 0.5f;
    const auto uniforms
        = tessaroy::output::OutputMappingUniforms::make(mapping, QSizeF(1920, 1080), QSize(1280, 720));
    EXPECT_EQ(uniforms.outputSize, (std::array<float, 2> {1920, 1080}));
    EXPECT_EQ(uniforms.inputSize, (std::array<float, 2> {1280, 720}));
    // Size times the mapping's scale: 0.5 * 2 = 1 across and 0.25 * 2 = 0.5 down.
    EXPECT_FLOAT_EQ(uniforms.scale[0], 1);
    EXPECT_FLOAT_EQ(uniforms.scale[1], 0.5f);
    // The distance from the output's centre to the centre of the scaled box, whose top left corner
    // stays at the position: 0.1 + 1 / 2 - 0.5 = 0.1 across and 0.2 + 0.5 / 2 - 0.5 = -0.05 down.
    EXPECT_FLOAT_EQ(uniforms.translation[0], 0.1f);
    EXPECT_FLOAT_EQ(uniforms.translation[1], -0.05f);
    // Degrees in the mapping, radians in the uniforms.
    EXPECT_FLOAT_EQ(uniforms.rotation, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(uniforms.opacity, 0.5f);
}

TEST(OutputFrameRendererTest, TheFastKernelPlacesLikeTheBilinearOne)
{
    const QImage picture = halves();
    QImage bilinear(canvas, QImage::Format_RGB32);
    QImage nearest(canvas, QImage::Format_RGB32);
    OutputMapping mapping(QPointF(0.1, 0.1), QSizeF(0.3, 0.3), 90, 1);
    const auto uniforms
        = tessaroy::output::OutputMappingUniforms::make(mapping, QSizeF(canvas), picture.size());
    using Kernel = tessaroy::output::OutputMappingKernel;
    // The plane only borrows the picture's memory, so the picture has to stay alive and unchanged
    // during the runs. The row length in bytes is passed apart from the width, because QImage may
    // pad its rows.
    const Kernel::Plane input {
        picture.constBits(), std::size_t(picture.bytesPerLine()), picture.width(), picture.height()};
    Kernel::run(input, {bilinear.bits(), std::size_t(bilinear.bytesPerLine()), 192, 108}, uniforms,
        Kernel::Filter::bilinear);
    Kernel::run(input, {nearest.bits(), std::size_t(nearest.bytesPerLine()), 192, 108}, uniforms,
        Kernel::Filter::nearest, false);
    // The points of the rotation test above: two in the turned box, one in each colour, and two
    // outside it. The images were never filled, so the outside points agree only if both runs
    // write there too.
    for (const QPoint point : {QPoint(48, 10), QPoint(48, 45), QPoint(24, 27), QPoint(123, 10)})
        EXPECT_EQ(QColor(bilinear.pixel(point)), QColor(nearest.pixel(point)))
            << point.x() << "," << point.y();
}

// Unturned mappings take a shorter walk; its pixels must be the general walk's, for each filter, edge
// and fit.
TEST(OutputFrameRendererTest, TheUnturnedShortcutGivesTheGeneralWalksPixels)
{
    using Kernel = tessaroy::output::OutputMappingKernel;
    struct Case {
        const char* name;
        QSize pictureSize;
        OutputMapping mapping;
        // Only the last case sets another size. 203 is 25 groups of eight and 3 over, and its
        // square picture becomes 108 wide, leaving bars of 47.5 pixels, so the picture's edges
        // fall in the middle of a pixel.
        QSize outputSize = canvas;
    };
    const Case cases[] = {
        {"whole output", canvas, OutputMapping()},
        {"scaled down off centre", canvas, OutputMapping(QPointF(0.13, 0.21), QSizeF(0.37, 0.29), 0, 1)},
        {"scaled up past the edges", canvas, OutputMapping(QPointF(-0.4, -0.3), QSizeF(1.9, 1.7), 0, 1.1)},
        {"squeezed, larger picture", {301, 97}, OutputMapping(QPointF(0.05, 0.4), QSizeF(0.8, 0.33), 0, 1)},
        {"letterboxed, faded", {50, 90},
            [] {
                // A function called on the spot, because opacity is set on the finished mapping
                // and not through the constructor.
                OutputMapping faded(QPointF(0.2, 0.1), QSizeF(0.6, 0.7), 0, 1);
                faded.opacity = 0.6F;
                return faded;
            }()},
        // Not a whole number of eight-pixel groups wide, with bars on both sides.
        {"odd width, pillarboxed", {160, 160}, OutputMapping(), {203, 108}},
    };
    for (const Case& c : cases) {
        // Every pixel different, so a tap taken from the wrong place shows.
        QImage picture(c.pictureSize, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 7 + y * 53) % 256, (x * y) % 256));
        const auto uniforms
            = tessaroy::output::OutputMappingUniforms::make(c.mapping, QSizeF(c.outputSize), picture.size());
        const Kernel::Plane input {
            picture.constBits(), std::size_t(picture.bytesPerLine()), picture.width(), picture.height()};
        for (const Kernel::Filter filter : {Kernel::Filter::bilinear, Kernel::Filter::nearest}) {
            QImage shortcut(c.outputSize, QImage::Format_RGB32);
            QImage general(c.outputSize, QImage::Format_RGB32);
            // Two different fills, so a pixel that both walks leave unwritten shows up as a
            // difference instead of passing as equal.
            shortcut.fill(Qt::magenta);
            general.fill(Qt::cyan);
            const int width = c.outputSize.width();
            const int height = c.outputSize.height();
            // The two runs differ in nothing but the path, so a difference in the pixels can come
            // only from the walk.
            Kernel::run(input, {shortcut.bits(), std::size_t(shortcut.bytesPerLine()), width, height},
                uniforms, filter, true, Kernel::Path::fastest);
            Kernel::run(input, {general.bits(), std::size_t(general.bytesPerLine()), width, height}, uniforms,
                filter, true, Kernel::Path::general);
            // Compares whole images exactly, with no tolerance for rounding.
            EXPECT_EQ(shortcut, general) << c.name << (filter == Kernel::Filter::nearest ? ", nearest" : "");
        }
    }
}

TEST(OutputFrameRendererTest, TheKernelsAreFoundByName)
{
    using Kernel = tessaroy::output::OutputMappingKernel;
    // The registry is searched by name below, so the kernels have to be in it first.
    Kernel::registerKernels();
    auto input = *tessaroy::platform::Texture::fromImage(solid(Qt::white));
    auto output = *tessaroy::platform::Texture::make({192, 108, tessaroy::platform::PixelFormat::bgra8Unorm,
        tessaroy::platform::TextureUsage::shaderRead | tessaroy::platform::TextureUsage::shaderWrite,
        "output"});
    // The picture ends at row 54 of 108: row 10 must be lit and row 100 dark. Column 96 is the
    // middle, well away from the sides.
    OutputMapping topHalf(QPointF(0, 0), QSizeF(1, 0.5), 0, 1);
    tessaroy::platform::KernelArguments arguments;
    // The order is fixed: the input is texture 0 and the output texture 1, with the uniforms
    // passed as bytes. Both kernels run with these same arguments.
    arguments.setTexture(input, 0);
    arguments.setTexture(output, 1);
    arguments.setBytes(tessaroy::output::OutputMappingUniforms::make(topHalf, QSizeF(canvas), canvas));
    for (const char* name : {Kernel::bilinearName, Kernel::fastName}) {
        const auto kernel = tessaroy::platform::KernelRegistry::shared().find(name);
        ASSERT_TRUE(kernel) << name;
        ASSERT_TRUE(kernel->function(arguments)) << name;
        const QImage shown = output->toImage();
        EXPECT_TRUE(lit(shown, 96, 10)) << name;
        EXPECT_FALSE(lit(shown, 96, 100)) << name;
    }
    // The textures stay bound and only the uniforms go: the kernel has to report failure by
    // returning false instead of drawing without them.
    arguments.bytes.clear();
    EXPECT_FALSE(
        tessaroy::platform::KernelRegistry::shared().find(Kernel::bilinearName)->function(arguments));
}
