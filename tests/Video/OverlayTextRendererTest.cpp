/*
 * Checks text drawn into textures by reading the pixels back on the CPU, so no reference images
 * are needed. The first test covers size, pixel format and the null result for empty text. The
 * second scans alpha with the two helpers below to place the ink against the padding, then checks
 * colour values pixel by pixel.
 */
#include "Video/OverlayTextRenderer.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using video::OverlayTextRenderer;

namespace {

const auto device = platform::Device::systemDefault();

std::uint8_t alphaAt(const platform::Texture& texture, int x, int y)
{
    // Four bytes per pixel with alpha last, so pixel x has its alpha at byte x * 4 + 3.
    return texture.row(y)[x * 4 + 3];
}

// Lowest row holding ink; -1 for none.
int lowestInkRow(const platform::Texture& texture)
{
    // Row 0 is the top, so the first hit when scanning upwards from the last row is the lowest
    // ink.
    for (int y = texture.height() - 1; y >= 0; --y)
        for (int x = 0; x < texture.width(); ++x)
            if (alphaAt(texture, x, y) > 0)
                return y;
    return -1;
}

} // namespace

TEST(OverlayTextRendererTest, SizesTheTextureToTheTextAndPadding)
{
    // Fractions round up: 100.2 becomes 101, plus 4 for padding gives 105. With a shadow the
    // addition is 16, giving 117, hence the difference of 12 checked below.
    EXPECT_EQ(OverlayTextRenderer::textureSizeFor(QSizeF(100.2, 28), false), QSize(105, 32));
    EXPECT_EQ(OverlayTextRenderer::textureSizeFor(QSizeF(100.2, 28), true), QSize(117, 44));

    const auto plain
        = OverlayTextRenderer::makeTexture(device, "LIVE 00:10", "HelveticaNeue-Bold", 48, Qt::white, false);
    const auto shadowed
        = OverlayTextRenderer::makeTexture(device, "LIVE 00:10", "HelveticaNeue-Bold", 48, Qt::white, true);
    ASSERT_TRUE(plain && shadowed);
    EXPECT_EQ(plain->pixelFormat(), platform::PixelFormat::rgba8Unorm);
    EXPECT_EQ(shadowed->width() - plain->width(), 12);
    EXPECT_EQ(shadowed->height() - plain->height(), 12);
    EXPECT_GT(plain->height(), 48);

    EXPECT_EQ(OverlayTextRenderer::makeTexture(device, "", "Helvetica", 48, Qt::white, false), nullptr);

    // An unknown name draws in the default family at the requested size.
    const auto unknown
        = OverlayTextRenderer::makeTexture(device, "Title", "No Such Font", 30, Qt::white, false);
    const auto fallback = OverlayTextRenderer::makeTexture(device, "Title", "", 30, Qt::white, false);
    ASSERT_TRUE(unknown && fallback);
    EXPECT_EQ(QSize(unknown->width(), unknown->height()), QSize(fallback->width(), fallback->height()));
}

TEST(OverlayTextRendererTest, DrawsPremultipliedUprightWithDescendersInside)
{
    for (bool shadow : {false, true}) {
        const auto descending
            = OverlayTextRenderer::makeTexture(device, "gjpqy", "Helvetica", 40, Qt::red, shadow);
        const auto level = OverlayTextRenderer::makeTexture(device, "aceo", "Helvetica", 40, Qt::red, shadow);
        ASSERT_TRUE(descending && level);
        const int padding = OverlayTextRenderer::padding(shadow);
        // Descenders reach below the letters without them, yet leave the bottom padding clear.
        EXPECT_GT(lowestInkRow(*descending), lowestInkRow(*level) + 4);
        // A shadow may reach up to 6 rows into the bottom padding; plain text may not enter it.
        EXPECT_LT(lowestInkRow(*descending), descending->height() - padding + (shadow ? 6 : 0));
        for (int x = 0; x < descending->width(); ++x)
            ASSERT_EQ(alphaAt(*descending, x, descending->height() - 1), 0) << "shadow " << shadow;
        // The first row is the top of the picture: the top padding is empty.
        for (int x = 0; x < level->width(); ++x)
            ASSERT_EQ(alphaAt(*level, x, 0), 0);
    }

    const auto text
        = OverlayTextRenderer::makeTexture(device, "H", "Helvetica", 60, QColor(255, 0, 0), false);
    ASSERT_TRUE(text);
    int opaque = 0;
    for (int y = 0; y < text->height(); ++y)
        for (int x = 0; x < text->width(); ++x) {
            const std::uint8_t* rgba = text->row(y) + x * 4;
            // Colour is scaled by coverage, so a half-covered edge pixel with alpha 128 holds at
            // most 128 red. Unscaled colour would give 255 there and fail.
            ASSERT_LE(rgba[0], rgba[3]); // premultiplied
            ASSERT_EQ(rgba[1], 0);
            ASSERT_EQ(rgba[2], 0);
            opaque += rgba[3] == 255 && rgba[0] == 255 ? 1 : 0;
        }
    // A blank texture would pass every check in the loop, so some fully covered red pixels are
    // required too.
    EXPECT_GT(opaque, 50);
}
