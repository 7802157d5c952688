/*
 * Runs the renderer on a manual tick source and reads back the pixels it presents. A tick makes
 * the renderer ask the provider for a texture, fit it into a 64x36 drawable and present it on the
 * layer, which can happen after the tick has returned. The tests therefore wait on the layer's
 * count of presented frames before they go on. Time comes only from the host time passed with each
 * tick, so the frame limit can be checked exactly.
 */
#include "Video/ExternalProgramRenderer.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

using namespace tessaroy;
using video::ExternalProgramRenderer;

namespace {

platform::SharedTexture filled(std::uint32_t colour, int width = 32, int height = 18)
{
    auto texture = platform::Device::systemDefault()
                       ->makeTexture({width, height, platform::PixelFormat::bgra8Unorm,
                           platform::TextureUsage::shaderRead, "filled"})
                       .value();
    for (int y = 0; y < height; ++y) {
        // The address is asked for row by row, so nothing here depends on how far apart the rows
        // lie in memory.
        auto* row = reinterpret_cast<std::uint32_t*>(texture->mutableRow(y));
        std::fill(row, row + width, colour);
    }
    return texture;
}

std::uint32_t pixel(const platform::Texture& texture, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(texture.row(y))[x];
}

// The renderer is declared last and so destroyed first, while the queue its provider reads through
// this is still there. link points into the source that the renderer is given, so it is of use
// only as long as the renderer lives.
struct ExternalProgramRendererTest : ::testing::Test {
    platform::ManualClock clock {1'000'000'000};
    std::shared_ptr<video::DrawableLayer> layer = std::make_shared<video::DrawableLayer>();
    video::ManualDisplayTickSource* link = nullptr;
    std::deque<platform::SharedTexture> provided;
    std::unique_ptr<ExternalProgramRenderer> renderer;

    void SetUp() override
    {
        layer->setDrawableSize(QSize(64, 36));
        auto source = std::make_unique<video::ManualDisplayTickSource>();
        link = source.get();
        renderer = ExternalProgramRenderer::make(
            platform::Device::systemDefault(), layer,
            [this]() -> platform::SharedTexture {
                // An empty queue stands for a provider that has nothing new. Each queued texture
                // is handed out once.
                if (provided.empty())
                    return nullptr;
                auto next = provided.front();
                provided.pop_front();
                return next;
            },
            std::move(source));
        ASSERT_TRUE(renderer);
    }

    // Ticks of a display at `refreshHz` for `seconds`; returns the frames drawn meanwhile.
    std::uint64_t runDisplay(int refreshHz, double seconds)
    {
        const std::uint64_t before = renderer->frameCount();
        // Whole nanoseconds, rounded down: at 60 Hz the period is 16'666'666 ns, and 60 ticks come
        // 40 ns short of a second.
        const auto period = std::chrono::nanoseconds(1'000'000'000LL / refreshHz);
        for (int i = 0; i < int(seconds * refreshHz); ++i) {
            clock.advance(period);
            link->tick(std::uint64_t(clock.nowNanoseconds()));
            // Simulated time outruns the drawing: let each frame reach the layer before the next tick.
            EXPECT_TRUE(test::spinUntil([&] { return layer->presentedCount() == renderer->frameCount(); }));
        }
        return renderer->frameCount() - before;
    }

    // One tick 1/30 s after the last, then the colour in the middle of what it presented.
    std::uint32_t nextFrameCentre()
    {
        const auto before = layer->presentedCount();
        // A thirtieth of a second rounded up, so the frame limit cannot hold this tick back for
        // being a fraction too early.
        clock.advance(std::chrono::nanoseconds(33'333'334));
        link->tick(std::uint64_t(clock.nowNanoseconds()));
        EXPECT_TRUE(test::spinUntil([&] { return layer->presentedCount() > before; }));
        return pixel(*layer->presentedDrawable(), 32, 18);
    }
};

TEST(ExternalProgramViewportTest, FitsTheTextureIntoTheDrawable)
{
    struct Case {
        int drawableWidth, drawableHeight, textureWidth, textureHeight;
        QRectF viewport;
    };
    // The picture is scaled to fit and centred: 1920x1080 in a height of 1200 leaves 120 rows, 60
    // of them above. A texture with a side of 0 gets the whole drawable.
    const Case cases[] = {
        {1920, 1200, 1920, 1080, QRectF(0, 60, 1920, 1080)},
        {1920, 1080, 1440, 1080, QRectF(240, 0, 1440, 1080)},
        {1920, 1080, 3840, 2160, QRectF(0, 0, 1920, 1080)},
        {1920, 1080, 0, 1080, QRectF(0, 0, 1920, 1080)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExternalProgramRenderer::viewportFor(
                      c.drawableWidth, c.drawableHeight, c.textureWidth, c.textureHeight),
            c.viewport);
}

TEST_F(ExternalProgramRendererTest, DrawsAtMostThirtyFramesASecond)
{
    EXPECT_EQ(runDisplay(60, 1.0), 0u); // not started
    renderer->start();
    // A second start changes nothing: the source is still started once.
    renderer->start();
    EXPECT_EQ(link->startCount(), 1);
    // Every second tick draws at 60 Hz and every fourth at 120 Hz, which makes 30 frames either
    // way.
    EXPECT_EQ(runDisplay(60, 1.0), 30u);
    EXPECT_EQ(runDisplay(120, 1.0), 30u);
    renderer->stop();
    EXPECT_FALSE(renderer->isRunning());
    EXPECT_EQ(runDisplay(60, 0.5), 0u);
}

TEST_F(ExternalProgramRendererTest, KeepsTheNewestTextureWhileTheProviderPauses)
{
    constexpr std::uint32_t colours[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    renderer->start();
    EXPECT_EQ(nextFrameCentre(), 0xff000000u); // nothing provided yet: black
    for (std::uint32_t colour : colours) {
        provided.push_back(filled(colour));
        EXPECT_EQ(nextFrameCentre(), colour);
    }
    // The queue is empty again, so these frames are drawn without a new texture and must still
    // show the last one, white.
    for (int pause = 0; pause < 3; ++pause)
        EXPECT_EQ(nextFrameCentre(), colours[3]);

    // A 4:3 picture on the 16:9 output: bars left and right.
    provided.push_back(filled(0xffff0000u, 40, 30));
    EXPECT_EQ(nextFrameCentre(), 0xffff0000u);
    // 40x30 grows by 1.2 to 48x36, which leaves 16 columns, 8 on each side. Columns 4 and 59 lie
    // inside the bars 0 to 7 and 56 to 63.
    EXPECT_EQ(pixel(*layer->presentedDrawable(), 4, 18), 0xff000000u);
    EXPECT_EQ(pixel(*layer->presentedDrawable(), 59, 18), 0xff000000u);
}

} // namespace
