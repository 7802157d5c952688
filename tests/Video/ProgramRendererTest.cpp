#include "Video/ProgramRenderer.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

platform::SharedPixelBuffer buffer(platform::PixelBufferFormat format, int width, int height)
{
    return platform::PixelBuffer::make(format, width, height).value();
}

} // namespace

TEST(ProgramRendererTest, ShowsTheNewestBgraBufferWithoutACopy)
{
    auto renderer = video::ProgramRenderer::make(platform::Device::systemDefault());
    EXPECT_EQ(renderer->currentTexture(), nullptr);

    const auto first = buffer(platform::PixelBufferFormat::bgra8, 640, 360);
    const auto second = buffer(platform::PixelBufferFormat::bgra8, 1280, 720);
    renderer->push(first);
    renderer->push(second);
    ASSERT_TRUE(test::spinUntil([&] { return renderer->processedPushCount() == 2; }));
    auto texture = renderer->currentTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 1280);
    EXPECT_EQ(texture->height(), 720);
    EXPECT_EQ(texture->pixelFormat(), platform::PixelFormat::bgra8Unorm);
    EXPECT_EQ(texture->bytes(), second->plane(0).data);
    EXPECT_EQ(texture->pixelBuffer(), second);

    // A buffer that is not BGRA counts as handled and keeps the previous texture.
    renderer->push(buffer(platform::PixelBufferFormat::nv12VideoRange, 640, 360));
    renderer->push(nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return renderer->processedPushCount() == 4; }));
    EXPECT_EQ(renderer->currentTexture(), texture);

    // Pushed just before release: dropped, and the buffer is let go.
    std::weak_ptr<const platform::PixelBuffer> last = first;
    renderer->push(first);
    renderer.reset();
    texture.reset();
    EXPECT_EQ(last.use_count(), 1); // only the test's own `first`
}
