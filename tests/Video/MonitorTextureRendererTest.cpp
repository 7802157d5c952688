/*
 * Checks how a texture is placed in a drawable, and when the renderer draws at all. On each draw
 * the renderer asks its supplier for the picture and presents a drawable on the layer. The same
 * picture at the same size brings the earlier drawable back, while a new picture or a new size
 * needs a fresh one.
 */
#include "Video/MonitorTextureRenderer.h"

#include "Platform/Gfx/Device.h"
#include "Support/EventLoop.h"
#include "Video/DrawableLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

using tessaroy::video::MonitorTextureRenderer;

TEST(MonitorTextureRendererTest, FitsTheTextureKeepingItsAspect)
{
    struct Case {
        int drawableWidth, drawableHeight, textureWidth, textureHeight;
        float x, y;
        QRect box;
    };
    // 1080x1920 in 1920x1080 fills 0.31640625 of the width, 607.5 columns, so the box is 608 wide
    // with 656 on each side. A width of 0 counts as 1: 1x50 in 100x100 becomes 2 columns.
    const Case cases[] = {
        {1000, 1000, 1920, 1080, 1.0f, 0.5625f, QRect(0, 218, 1000, 563)},
        {1920, 1080, 1080, 1920, 0.31640625f, 1.0f, QRect(656, 0, 608, 1080)},
        {1280, 720, 1920, 1080, 1.0f, 1.0f, QRect(0, 0, 1280, 720)},
        // Sides of 0 count as one pixel.
        {0, 0, 0, 0, 1.0f, 1.0f, QRect(0, 0, 0, 0)},
        {100, 100, 0, 50, 0.02f, 1.0f, QRect(49, 0, 2, 100)},
    };
    for (const Case& c : cases) {
        const auto scale = MonitorTextureRenderer::scaleFor(
            c.drawableWidth, c.drawableHeight, c.textureWidth, c.textureHeight);
        EXPECT_FLOAT_EQ(scale.x, c.x) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_FLOAT_EQ(scale.y, c.y) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(MonitorTextureRenderer::boxFor(scale, c.drawableWidth, c.drawableHeight), c.box);
    }
}

TEST(MonitorTextureRendererTest, AnUnchangedPictureIsPresentedAgainAndANewOneOrSizeIsDrawn)
{
    const auto device = tessaroy::platform::Device::systemDefault();
    // Each call makes a new texture, so a picture can be new to the renderer by being another
    // object as well as by its colour.
    auto picture = [&](std::uint32_t colour) {
        auto texture = device
                           ->makeTexture({32, 18, tessaroy::platform::PixelFormat::bgra8Unorm,
                               tessaroy::platform::TextureUsage::shaderRead, "picture"})
                           .value();
        for (int y = 0; y < texture->height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(texture->mutableRow(y));
            std::fill(row, row + texture->width(), colour);
        }
        return texture;
    };
    tessaroy::platform::SharedTexture supplied = picture(0xffff0000u);
    // The supplier reads the variable by reference, so assigning to supplied decides what the next
    // draw gets.
    const auto renderer = MonitorTextureRenderer::make(device, [&] { return supplied; });
    ASSERT_TRUE(renderer);
    const auto layer = std::make_shared<tessaroy::video::DrawableLayer>(device);
    layer->setDrawableSize(QSize(64, 36));
    // The count is read before the draw, because the picture may be presented at any moment after
    // it. The count also rises when an old drawable is presented again, so waiting on it works in
    // both cases.
    const auto drawOnce = [&] {
        const auto before = layer->presentedCount();
        renderer->draw(layer);
        return tessaroy::test::spinUntil([&] { return layer->presentedCount() > before; });
    };
    // The middle of a 64x36 drawable. It must not be used after the size drops to 32x18, where row
    // 18 and column 32 lie outside.
    const auto centre = [&] {
        return reinterpret_cast<const std::uint32_t*>(layer->presentedDrawable()->row(18))[32];
    };

    ASSERT_TRUE(drawOnce());
    const auto first = layer->presentedDrawable();
    EXPECT_EQ(centre(), 0xffff0000u);
    // The same picture: the same drawable again, nothing drawn.
    ASSERT_TRUE(drawOnce());
    EXPECT_EQ(layer->presentedDrawable(), first);
    // A new picture is drawn.
    supplied = picture(0xff00ff00u);
    ASSERT_TRUE(drawOnce());
    EXPECT_NE(layer->presentedDrawable(), first);
    EXPECT_EQ(centre(), 0xff00ff00u);
    // So is the same one at a new size.
    const auto atOldSize = layer->presentedDrawable();
    // The supplied picture stays the same here, so only the new size can cause the drawing.
    layer->setDrawableSize(QSize(32, 18));
    ASSERT_TRUE(drawOnce());
    EXPECT_NE(layer->presentedDrawable(), atOldSize);
    EXPECT_EQ(layer->presentedDrawable()->width(), 32);
}
