/*
 * Checks how text becomes a texture: its size follows from the measured text plus padding, and its
 * pixels are premultiplied BGRA with the top row first. Glyph shapes can differ with the installed
 * fonts, so the drawing tests look at relations, such as which rows hold ink, instead of fixed
 * images.
 */
#include "Effects/OverlayTextRenderer.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using effects::OverlayTextRenderer;

namespace {

std::uint8_t alphaAt(const platform::Texture& texture, int x, int y)
{
    return texture.row(y)[x * 4 + 3];
}

// Lowest row holding ink; -1 for none.
int lowestInkRow(const platform::Texture& texture)
{
    // Row 0 is the top, so the scan from the last row upwards can stop at the first ink it meets.
    for (int y = texture.height() - 1; y >= 0; --y)
        for (int x = 0; x < texture.width(); ++x)
            if (alphaAt(texture, x, y) > 0)
                return y;
    return -1;
}

} // namespace

TEST(OverlayTextRendererTest, SizesTheTextureToTheTextAndPadding)
{
    // The padding is 2 per side without a shadow and 8 with one, and fractions round up: 100.2
    // becomes 101, then 101 + 4 = 105 or 101 + 16 = 117.
    EXPECT_EQ(OverlayTextRenderer::textureSizeFor(QSizeF(100.2, 28), false), QSize(105, 32));
    EXPECT_EQ(OverlayTextRenderer::textureSizeFor(QSizeF(100.2, 28), true), QSize(117, 44));

    const auto plain
        = OverlayTextRenderer::makeTexture("LIVE 00:10", "HelveticaNeue-Bold", 48, Qt::white, false);
    const auto shadowed
        = OverlayTextRenderer::makeTexture("LIVE 00:10", "HelveticaNeue-Bold", 48, Qt::white, true);
    ASSERT_TRUE(plain && shadowed);
    EXPECT_EQ(plain->pixelFormat(), platform::PixelFormat::bgra8Unorm);
    EXPECT_EQ(shadowed->width() - plain->width(), 12);
    EXPECT_EQ(shadowed->height() - plain->height(), 12);
    EXPECT_GT(plain->height(), 48);

    EXPECT_EQ(OverlayTextRenderer::makeTexture("", "Helvetica", 48, Qt::white, false), nullptr);

    // An unknown name draws in the default family at the requested size.
    const auto unknown = OverlayTextRenderer::makeTexture("Title", "No Such Font", 30, Qt::white, false);
    const auto fallback = OverlayTextRenderer::makeTexture("Title", "", 30, Qt::white, false);
    ASSERT_TRUE(unknown && fallback);
    EXPECT_EQ(QSize(unknown->width(), unknown->height()), QSize(fallback->width(), fallback->height()));
}

TEST(OverlayTextRendererTest, DrawsPremultipliedUprightWithDescendersInside)
{
    for (bool shadow : {false, true}) {
        const auto descending = OverlayTextRenderer::makeTexture("gjpqy", "Helvetica", 40, Qt::red, shadow);
        const auto level = OverlayTextRenderer::makeTexture("aceo", "Helvetica", 40, Qt::red, shadow);
        ASSERT_TRUE(descending && level);
        const int padding = OverlayTextRenderer::padding(shadow);
        // Descenders reach below the letters without them, yet leave the bottom padding clear.
        EXPECT_GT(lowestInkRow(*descending), lowestInkRow(*level) + 4);
        // height - padding is the first row of the bottom padding. Without a shadow, ink must end
        // above it; with one, it may enter up to 6 of the 8 rows, which leaves 2 clear.
        EXPECT_LT(lowestInkRow(*descending), descending->height() - padding + (shadow ? 6 : 0));
        for (int x = 0; x < descending->width(); ++x)
            ASSERT_EQ(alphaAt(*descending, x, descending->height() - 1), 0) << "shadow " << shadow;
        // The first row is the top of the picture: the top padding is empty.
        for (int x = 0; x < level->width(); ++x)
            ASSERT_EQ(alphaAt(*level, x, 0), 0);
    }

    const auto text = OverlayTextRenderer::makeTexture("H", "Helvetica", 60, QColor(255, 0, 0), false);
    ASSERT_TRUE(text);
    int opaque = 0;
    for (int y = 0; y < text->height(); ++y)
        for (int x = 0; x < text->width(); ++x) {
            const std::uint8_t* bgra = text->row(y) + x * 4;
            ASSERT_LE(bgra[2], bgra[3]); // premultiplied
            // Pure red has no blue or green, so these bytes stay 0 at any coverage.
            ASSERT_EQ(bgra[0], 0);
            ASSERT_EQ(bgra[1], 0);
            opaque += bgra[3] == 255 && bgra[2] == 255 ? 1 : 0;
        }
    // More than 50 fully red, fully opaque pixels show that the strokes are filled, not just faint
    // edges.
    EXPECT_GT(opaque, 50);
}
