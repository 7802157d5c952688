/*
 * Draws with the main and the preview renderer into a small off-screen layer and reads pixels back
 * from the drawable it presents. Presenting is waited for in the event loop, since it may come
 * after draw returns. The preview case depends on a process-wide kernel registry, so it runs first
 * without kernels and then with them.
 */
#include "Video/MainRenderer.h"
#include "Video/PreviewRenderer.h"
#include "Video/PreviewRendererKernels.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

// The index counts whole 32-bit pixels, not bytes, and row 0 is the top. Both coordinates must lie
// inside the texture.
std::uint32_t pixelOf(const platform::Texture& texture, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(texture.row(y))[x];
}

std::shared_ptr<video::DrawableLayer> dirtyLayer()
{
    auto layer = std::make_shared<video::DrawableLayer>();
    layer->setDrawableSize(QSize(40, 30));
    return layer;
}

} // namespace

TEST(ViewRenderersTest, MainRendererClearsToBlackWhateverTheBlur)
{
    auto renderer = video::MainRenderer::make(platform::Device::systemDefault(), true, 0.8f);
    ASSERT_TRUE(renderer);
    // Changes both settings after construction, so the getters must return the new values and not
    // those given to make. The clear colour must not depend on either.
    renderer->updateBlur(false, 0.1f);
    EXPECT_FALSE(renderer->blurEnabled());
    EXPECT_FLOAT_EQ(renderer->blurAmount(), 0.1f);
    auto layer = dirtyLayer();
    renderer->draw(layer);
    ASSERT_TRUE(test::spinUntil([&] { return layer->presentedCount() == 1; }));
    for (QPoint point : {QPoint(0, 0), QPoint(20, 15), QPoint(39, 29)})
        EXPECT_EQ(pixelOf(*layer->presentedDrawable(), point.x(), point.y()), 0xff000000u);
}

TEST(ViewRenderersTest, PreviewRendererDrawsItsTriangleOnlyWithItsKernels)
{
    // The registry is the whole process's: leave it as found, so the test runs again and in any order.
    struct Unregister {
        // Clearing on entry and on exit also covers a failed ASSERT, which returns early but still
        // runs the destructor.
        Unregister() { video::PreviewRendererKernels::unregisterKernels(); }
        ~Unregister() { video::PreviewRendererKernels::unregisterKernels(); }
    } unregister;
    auto layer = dirtyLayer();
    auto withoutKernels = video::PreviewRenderer::make(nullptr, false, 0);
    ASSERT_TRUE(withoutKernels);
    EXPECT_FALSE(withoutKernels->hasPipeline());
    withoutKernels->draw(layer);
    // Gives a wrongly queued present time to show up before the count is read as zero.
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(layer->presentedCount(), 0u);

    // A triangle over the lower left half, in white.
    video::PreviewRendererKernels::registerKernels();
    auto renderer = video::PreviewRenderer::make(platform::Device::systemDefault(), true, 0.5f);
    ASSERT_TRUE(renderer && renderer->hasPipeline());
    renderer->draw(layer);
    ASSERT_TRUE(test::spinUntil([&] { return layer->presentedCount() == 1; }));
    // (2, 28) lies near the lower left corner, inside the triangle, and (38, 2) near the upper
    // right, where only the black background shows.
    EXPECT_EQ(pixelOf(*layer->presentedDrawable(), 2, 28), 0xffffffffu);
    EXPECT_EQ(pixelOf(*layer->presentedDrawable(), 38, 2), 0xff000000u);
}
