/*
 * The tests draw a picture with one black and one white half into a small layer and read single
 * pixels back, which shows colour range and blur without reference images. Decoder failures are
 * checked through the captured log instead, and the choice of pipeline through static functions
 * that need no renderer.
 */
#include "Video/BaseRenderer.h"

#include "Platform/Log/LogCapture.h"
#include "Platform/Media/MediaFixture.h"
#include "Support/EventLoop.h"
#include "Support/SaidInOrder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/error.h>
}

using namespace tessaroy;
using video::BaseRenderer;

namespace {

// One second of 160x120 H.264 in video range: left half black, right half white.
QString halfBlackHalfWhiteFile()
{
    return test::MediaFixture::make("halves.mp4",
        {"-f", "lavfi", "-i", "color=c=white:s=160x120:d=1:r=30", "-vf",
            "drawbox=x=0:y=0:w=80:h=120:color=black:t=fill", "-pix_fmt", "yuv420p", "-c:v", "libx264"});
}

std::array<int, 3> rgbAt(const platform::Texture& texture, int x, int y)
{
    // A pixel is four bytes with blue first, so the order is turned round. The coordinates are not
    // checked and must lie inside the texture.
    const std::uint8_t* bgra = texture.row(y) + x * 4;
    return {bgra[2], bgra[1], bgra[0]};
}

struct BaseRendererTest : ::testing::Test {
    QString file;
    std::unique_ptr<BaseRenderer> renderer = BaseRenderer::make(platform::Device::systemDefault());
    std::shared_ptr<video::DrawableLayer> layer = std::make_shared<video::DrawableLayer>();

    void SetUp() override
    {
        ASSERT_TRUE(renderer);
        file = halfBlackHalfWhiteFile();
        ASSERT_FALSE(file.isEmpty());
        // This is half the size of the video, so the edge between black and white falls at x = 40.
        layer->setDrawableSize(QSize(80, 60));
    }

    // Draws frames until one shows white on the right.
    bool drawUntilPicture()
    {
        return test::spinUntil([&] {
            renderer->draw(layer);
            auto shown = layer->presentedDrawable();
            // Nothing may have been presented yet, and a black frame does not count: red at x = 70
            // must be above 200.
            return shown && rgbAt(*shown, 70, 30)[0] > 200;
        });
    }
};

TEST(BaseRendererPipelineTest, ChoosesThePipelineFromTheBlurSettings)
{
    struct Case {
        bool enabled;
        float amount;
        std::string_view pipeline;
    };
    // The amounts sit on both sides of the two switching points, 0.01 and 0.3, and each point
    // belongs to the stronger pipeline. Switched off, even 0.9 passes through.
    const Case cases[] = {{false, 0.9f, "passthrough"}, {true, 0.005f, "passthrough"},
        {true, 0.01f, "boxblur"}, {true, 0.29f, "boxblur"}, {true, 0.3f, "blur"}, {true, 1.0f, "blur"}};
    for (const Case& c : cases)
        EXPECT_EQ(BaseRenderer::pipelineNameFor(c.enabled, c.amount), c.pipeline) << c.amount;
    EXPECT_EQ(BaseRenderer::blurParamsFor(true, 0.3f), (video::BlurParams {1.0f, 0.3f}));
    // The amount is kept when the blur is off; only the first value drops to 0.
    EXPECT_EQ(BaseRenderer::blurParamsFor(false, 0.9f), (video::BlurParams {0.0f, 0.9f}));
}

TEST_F(BaseRendererTest, DecoderPicturesKeepTheirVideoRange)
{
    renderer->loadVideoUsingVT(file.toStdString());
    ASSERT_TRUE(drawUntilPicture());
    // If the range were not expanded, white would read about 235 and black about 16, and both
    // checks would fail.
    const auto shown = layer->presentedDrawable();
    // Video-range white (235) and black (16) come out at the ends of the scale.
    for (int channel : rgbAt(*shown, 70, 30))
        EXPECT_GE(channel, 253);
    for (int channel : rgbAt(*shown, 10, 30))
        EXPECT_LE(channel, 2);

    // Asking for the player afterwards keeps drawing the decoder's pictures.
    renderer->loadVideo(file.toStdString());
    ASSERT_TRUE(drawUntilPicture());
}

TEST_F(BaseRendererTest, DecoderFailuresAndTheEndAreWrittenToTheConsole)
{
    const QString damaged = test::MediaFixture::damagedPicture();
    ASSERT_FALSE(damaged.isEmpty());
    // The capture starts before loading so that no message is missed.
    platform::LogCapture log;
    renderer->loadVideoUsingVT(damaged.toStdString());
    ASSERT_TRUE(test::spinUntil([&] { return log.contains(u"VT decode finished"); }));
    EXPECT_TRUE(test::saidInOrder(log,
        {QStringLiteral("VT decode error: DecodeFrame failed: %1").arg(AVERROR_INVALIDDATA),
            QStringLiteral("VT decode finished")}));

    renderer->loadVideoUsingVT(test::MediaFixture::audioOnly().toStdString());
    ASSERT_TRUE(
        test::spinUntil([&] { return log.contains(u"VT decode error: Failed to load video track"); }));
}

TEST_F(BaseRendererTest, PlayerPicturesAreBlurredWhenAsked)
{
    renderer->loadVideo(file.toStdString());
    ASSERT_TRUE(drawUntilPicture());
    // Sharp edge between the halves.
    EXPECT_LE(rgbAt(*layer->presentedDrawable(), 37, 30)[0], 2);
    // The columns 37 and 43 lie three pixels to either side of the edge.
    EXPECT_GE(rgbAt(*layer->presentedDrawable(), 43, 30)[0], 253);

    renderer->setBlurEnabled(true);
    renderer->setBlurAmount(0.5f);
    // At least four more pictures must be presented, so that the pixels are not read from one
    // drawn before the blur was set.
    const auto before = layer->presentedCount();
    ASSERT_TRUE(test::spinUntil([&] {
        renderer->draw(layer);
        return layer->presentedCount() > before + 3;
    }));
    const int left = rgbAt(*layer->presentedDrawable(), 37, 30)[0];
    const int right = rgbAt(*layer->presentedDrawable(), 43, 30)[0];
    // The blur carries white across the edge and black back: the left pixel rises from at most 2
    // to above 40, and the right one falls from at least 253 to below 215.
    EXPECT_GT(left, 40);
    EXPECT_LT(right, 215);
}

} // namespace
