/*
 * Converts CPU-filled textures into timed sample buffers and checks bytes, timing and which buffer
 * pool was used. Each conversion is a coroutine, and waitFor blocks the test until it has
 * finished. Pool counts serve as evidence throughout: 1920x1080 draws on the converter's main
 * pool, while another size gets a pool of its own, listed by key.
 */
#include "Video/TextureToSampleBufferConverter.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Runtime/CancellationSource.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

using namespace tessaroy;
using platform::MediaTime;
using Converter = video::TextureToSampleBufferConverter;

namespace {

platform::SharedTexture gradient(
    int width, int height, platform::PixelFormat format = platform::PixelFormat::bgra8Unorm)
{
    auto texture = platform::Device::systemDefault()
                       ->makeTexture({width, height, format, platform::TextureUsage::shaderRead, "gradient"})
                       .value();
    const int rowBytes = width * platform::bytesPerPixel(format);
    // Here x counts bytes, not pixels, and the sum wraps at 256. Neighbouring bytes differ by 7
    // and neighbouring rows by 13, so a shifted copy shows up.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < rowBytes; ++x)
            texture->mutableRow(y)[x] = std::uint8_t(x * 7 + y * 13);
    return texture;
}

std::shared_ptr<Converter> makeConverter()
{
    auto converter = Converter::make(platform::Device::systemDefault());
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded here
    // and the null result stops the caller.
    EXPECT_TRUE(converter.has_value());
    return converter.value_or(nullptr);
}

} // namespace

TEST(TextureToSampleBufferConverterTest, CopiesTheTextureIntoATimedBgraBuffer)
{
    auto converter = makeConverter();
    ASSERT_TRUE(converter);
    const auto texture = gradient(1920, 1080);
    // 90,090 / 90,000 is 1.001 seconds, a time that whole milliseconds hold but whole thirtieths
    // do not.
    const MediaTime timestamp(90'090, 90'000);

    auto sample = QCoro::waitFor(converter->convertTexture(texture, timestamp));
    ASSERT_TRUE(sample.has_value()) << sample.error().description();
    EXPECT_EQ(sample->presentationTimeStamp, timestamp);
    // No duration was passed, so this is the default of one thirtieth of a second.
    EXPECT_EQ(sample->duration, MediaTime(1, 30));
    EXPECT_FALSE(sample->decodeTimeStamp.isValid());
    const auto& buffer = *sample->imageBuffer;
    EXPECT_EQ(buffer.formatCode(), platform::fourCharCode("BGRA"));
    EXPECT_EQ(buffer.width(), 1920);
    EXPECT_EQ(buffer.height(), 1080);
    // The buffer's rows may be longer than 1920 * 4 bytes, so each is found by its own stride and
    // only the picture bytes are compared. The three rows start with 0, 95 and 203, so mixing them
    // up would fail.
    for (int y : {0, 539, 1079})
        EXPECT_EQ(std::memcmp(buffer.plane(0).data + buffer.plane(0).bytesPerRow * std::size_t(y),
                      texture->row(y), 1920 * 4),
            0);
    EXPECT_EQ(converter->pixelBufferPool()->stats().bufferCount, 1);

    // The buffer still held is not handed out again, and a given duration is kept.
    auto second = QCoro::waitFor(converter->convertTexture(texture, timestamp, MediaTime(1001, 60'000)));
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->imageBuffer->plane(0).data, buffer.plane(0).data);
    EXPECT_EQ(second->duration, MediaTime(1001, 60'000));
    EXPECT_TRUE(converter->dynamicPixelBufferPoolKeys().empty());
}

TEST(TextureToSampleBufferConverterTest, MakesOnePoolPerOtherSize)
{
    auto converter = makeConverter();
    ASSERT_TRUE(converter);
    // Two conversions of one size must leave a single key, and the main pool must stay empty.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            QCoro::waitFor(converter->convertTexture(gradient(1280, 720), MediaTime(i, 30))).has_value());
    EXPECT_EQ(converter->dynamicPixelBufferPoolKeys(), std::vector<std::string> {"1280x720"});
    EXPECT_EQ(converter->pixelBufferPool()->stats().bufferCount, 0);
}

TEST(TextureToSampleBufferConverterTest, FailuresNameTheirStep)
{
    auto converter = makeConverter();
    ASSERT_TRUE(converter);

    // A null texture is reported as an error value, under the same text as a buffer that could not
    // be made.
    auto empty = QCoro::waitFor(converter->convertTexture(nullptr, MediaTime::zero()));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().description(), "Failed to create pixel buffer");

    auto wrongFormat = QCoro::waitFor(
        converter->convertTexture(gradient(64, 32, platform::PixelFormat::r8Unorm), MediaTime::zero()));
    ASSERT_FALSE(wrongFormat.has_value());
    EXPECT_EQ(wrongFormat.error().description(),
        "Graphics compute error: " + std::string(platform::gfxErrorText(platform::GfxError::formatMismatch)));

    platform::CancellationSource cancel;
    // Cancelled before the conversion starts, so the outcome does not depend on timing.
    cancel.cancel();
    auto cancelled = QCoro::waitFor(
        converter->convertTexture(gradient(1920, 1080), MediaTime::zero(), MediaTime(1, 30), cancel.token()));
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_EQ(cancelled.error().kind, Converter::ConversionError::Kind::cancelled);
    // The full-size texture would have used this pool, so a count of 0 shows that the cancelled
    // call created no buffer in it.
    EXPECT_EQ(converter->pixelBufferPool()->stats().bufferCount, 0);
}
