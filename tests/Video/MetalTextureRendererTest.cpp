/*
 * Checks the two steps that place a texture in a drawable: scaleFor gives the share of each side
 * it fills, and boxFor turns that into whole pixels.
 */
#include "Video/MetalTextureRenderer.h"

#include <gtest/gtest.h>

using tessaroy::video::MetalTextureRenderer;

TEST(MetalTextureRendererTest, FitsTheTextureKeepingItsAspect)
{
    struct Case {
        int drawableWidth, drawableHeight, textureWidth, textureHeight;
        float x, y;
        QRect box;
    };
    // 1920x1080 in a square of 1000 fills 0.5625 of the height, 562.5 rows. The box is 563 high
    // and starts at 218, half of the 437 left, rounded down.
    const Case cases[] = {
        {1000, 1000, 1920, 1080, 1.0f, 0.5625f, QRect(0, 218, 1000, 563)},
        {1920, 1080, 1080, 1920, 0.31640625f, 1.0f, QRect(656, 0, 608, 1080)},
        {1280, 720, 1920, 1080, 1.0f, 1.0f, QRect(0, 0, 1280, 720)},
        // Sides of 0 count as one pixel.
        {0, 0, 0, 0, 1.0f, 1.0f, QRect(0, 0, 0, 0)},
        {100, 100, 0, 50, 0.02f, 1.0f, QRect(49, 0, 2, 100)},
    };
    for (const Case& c : cases) {
        const auto scale = MetalTextureRenderer::scaleFor(
            c.drawableWidth, c.drawableHeight, c.textureWidth, c.textureHeight);
        EXPECT_FLOAT_EQ(scale.x, c.x) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_FLOAT_EQ(scale.y, c.y) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(MetalTextureRenderer::boxFor(scale, c.drawableWidth, c.drawableHeight), c.box);
    }
}
