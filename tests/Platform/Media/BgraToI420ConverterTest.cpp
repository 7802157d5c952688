#include "Platform/Media/BgraToI420Converter.h"
#include "Platform/Log/LogCapture.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <memory>
#include <stop_token>

using namespace tessaroy::platform;

namespace {

std::shared_ptr<Texture> whitePicture(int width, int height, PixelFormat format = PixelFormat::bgra8Unorm)
{
    auto texture = Texture::make({width, height, format, TextureUsage::shaderRead, "test"});
    EXPECT_TRUE(texture);
    for (int y = 0; y < height; ++y)
        std::fill_n((*texture)->mutableRow(y), std::size_t(width) * 4, std::uint8_t(0xff));
    return *texture;
}

} // namespace

TEST(BgraToI420Converter, ConvertsAtThePictureOwnSizeFromAPoolPerSize)
{
    LogCapture log;
    auto converter = BgraToI420Converter::make();
    ASSERT_TRUE(converter);
    EXPECT_TRUE(log.contains(u"🎬 TextureConverter: Initialized for 1920x1080 BGRA"));

    const auto target = (*converter)->convert(*whitePicture(1920, 1080), MediaTime(90, 30));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->frame->width, 1920);
    EXPECT_EQ(target->frame->height, 1080);
    EXPECT_TRUE((*converter)->dynamicPoolSizes().empty());
    // Without a duration, 1/30 s; the time is the caller's.
    EXPECT_EQ(target->presentationTime, MediaTime(90, 30));
    EXPECT_EQ(target->duration, MediaTime(1, 30));
    // White in video range.
    EXPECT_GT(target->frame->data[0][0], 230);

    for (int round = 0; round < 2; ++round) {
        const auto other = (*converter)->convert(*whitePicture(1280, 720), MediaTime(1, 1), MediaTime(1, 60));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->frame->width, 1280);
        EXPECT_EQ(other->frame->height, 720);
        EXPECT_EQ(other->duration, MediaTime(1, 60));
        EXPECT_EQ((*converter)->dynamicPoolSizes(), std::vector<std::string> {"1280x720"});
    }
}

TEST(BgraToI420Converter, FailsWithTheFailingStepAndStaysUsable)
{
    auto converter = BgraToI420Converter::make(320, 180);
    ASSERT_TRUE(converter);
    std::stop_source cancelled;
    cancelled.request_stop();
    struct Case {
        const char* name;
        std::shared_ptr<Texture> picture;
        MediaTime timestamp;
        std::stop_token cancel;
        const char* description;
        const char* consoleLine;
    };
    const Case cases[] = {
        {"cancelled before any work", whitePicture(640, 360), MediaTime(0, 30), cancelled.get_token(),
            "The conversion was cancelled", nullptr},
        {"not BGRA", whitePicture(320, 180, PixelFormat::rgba8Unorm), MediaTime(0, 30), {},
            "Graphics compute error: the picture is not 8-bit BGRA", nullptr},
        {"no time", whitePicture(320, 180), MediaTime::invalid(), {}, "Failed to create sample buffer",
            "🎬 TextureConverter: Failed to create sample buffer - result: "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LogCapture log;
        const auto converted
            = (*converter)
                  ->convert(*test.picture, test.timestamp, BgraToI420Converter::defaultDuration, test.cancel);
        ASSERT_FALSE(converted);
        EXPECT_EQ(converted.error().description(), test.description);
        if (test.consoleLine) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(test.consoleLine)));
        }
        EXPECT_TRUE((*converter)->convert(*whitePicture(320, 180), MediaTime(1, 30)));
    }
    // The cancelled conversion made no pool for its size.
    EXPECT_TRUE((*converter)->dynamicPoolSizes().empty());
}
