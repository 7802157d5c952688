/*
 * Checks how textures become images and how images are drawn back into textures, by comparing
 * exact bytes of tiny pictures. A drawing wraps the source as an image, makes an output shaped
 * like a model texture, records the render, commits the buffer and waits for it. The output may be
 * read only after that wait, since recording alone draws nothing.
 */
#include "Effects/VideoEffectRenderSupport.h"
#include "TestEffects.h"

#include "Platform/Gfx/Device.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::effects;
using sample::Bgra;

namespace {

class RenderSupportTest : public ::testing::Test {
protected:
    // The model gives only the output's size and format; its pixels are not drawn.
    platform::SharedTexture render(const EffectImage& image, const platform::Texture& model)
    {
        auto buffer = queue->makeCommandBuffer();
        auto output = VideoEffectRenderSupport::outputTexture(model, *device);
        VideoEffectRenderSupport::render(image, output, *buffer);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns a texture.
        EXPECT_TRUE(buffer->commit());
        buffer->waitUntilCompleted();
        EXPECT_EQ(buffer->status(), platform::CommandBufferStatus::completed);
        return output;
    }

    // Must stay above the queue: members are initialized in order of declaration, and the queue is
    // made from the device.
    std::shared_ptr<platform::Device> device = platform::Device::systemDefault();
    std::shared_ptr<platform::CommandQueue> queue = device->makeCommandQueue();
};

TEST_F(RenderSupportTest, RendersOnlyTheModelsRectangleAtTheModelsSizeAndFormat)
{
    auto large = sample::makeSolidTexture(8, 6, {10, 20, 30, 255});
    // The marked pixel is the last one of the 3x2 rectangle, so a wrong row step or a wrong column
    // would miss it.
    large->mutableRow(1)[4 * 2] = 99; // blue of (2, 1)
    auto model = sample::makeSolidTexture(3, 2, {0, 0, 0, 0});
    auto output = render(*VideoEffectRenderSupport::inputImage(large), *model);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->width(), 3);
    EXPECT_EQ(output->height(), 2);
    EXPECT_EQ(output->pixelFormat(), model->pixelFormat());
    EXPECT_EQ(sample::pixelAt(*output, 2, 1), (Bgra {99, 20, 30, 255}));
    EXPECT_EQ(sample::pixelAt(*output, 0, 0), (Bgra {10, 20, 30, 255}));
}

TEST_F(RenderSupportTest, ImagesReadTheTextureWhenTheBufferRunsNotWhenEncoded)
{
    auto texture = sample::makeSolidTexture(2, 2, {1, 1, 1, 255});
    auto buffer = queue->makeCommandBuffer();
    auto output = VideoEffectRenderSupport::outputTexture(*texture, *device);
    VideoEffectRenderSupport::render(*VideoEffectRenderSupport::inputImage(texture), output, *buffer);
    // Overwrites the source between recording and commit, alpha included; a copy taken at
    // recording would still show 1, 1, 1, 255.
    std::fill_n(texture->mutableBytes(), texture->allocatedSize(), std::uint8_t(200));
    ASSERT_TRUE(buffer->commit());
    buffer->waitUntilCompleted();
    EXPECT_EQ(sample::pixelAt(*output, 1, 1), (Bgra {200, 200, 200, 200}));
}

TEST_F(RenderSupportTest, ChannelOffsetMovesRedAndBlueApartWithinTheInputExtent)
{
    // A white column at x = 2 of a black, opaque 5x1 picture.
    auto texture = sample::makeSolidTexture(5, 1, {0, 0, 0, 255});
    std::fill_n(texture->mutableRow(0) + 4 * 2, 3, std::uint8_t(255));
    const auto image = *VideoEffectRenderSupport::inputImage(texture);
    // Red moves right by 1 and blue left by 1 while green stays: the white column at x = 2 leaves
    // its red at x = 3 and its blue at x = 1.
    const auto offset = VideoEffectRenderSupport::rgbChannelOffsetImage(image, 1, -1);
    EXPECT_EQ(offset.extent(), image.extent());
    auto output = render(offset, *texture);
    EXPECT_EQ(sample::pixelAt(*output, 1, 0), (Bgra {255, 0, 0, 255}));
    EXPECT_EQ(sample::pixelAt(*output, 2, 0), (Bgra {0, 255, 0, 255}));
    EXPECT_EQ(sample::pixelAt(*output, 3, 0), (Bgra {0, 0, 255, 255}));

    // A translucent picture keeps its alpha; each channel stays within it.
    auto translucent = sample::makeSolidTexture(5, 1, {40, 50, 60, 128});
    auto kept = render(VideoEffectRenderSupport::rgbChannelOffsetImage(
                           *VideoEffectRenderSupport::inputImage(translucent), 1, -1),
        *translucent);
    // Both neighbours hold the same colour, so the shift shows only at the edges.
    EXPECT_EQ(sample::pixelAt(*kept, 2, 0), (Bgra {40, 50, 60, 128}));
    EXPECT_EQ(sample::pixelAt(*kept, 0, 0), (Bgra {40, 50, 0, 128})); // no red comes in from the left
    EXPECT_EQ(sample::pixelAt(*kept, 4, 0), (Bgra {0, 50, 60, 128}));

    // Moved past the edge, the channel is cut off.
    auto edge = render(VideoEffectRenderSupport::rgbChannelOffsetImage(image, 10, 0), *texture);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(sample::pixelAt(*edge, x, 0)[2], 0);
}

TEST_F(RenderSupportTest, OnlyFourByteColourTexturesBecomeImages)
{
    platform::TextureDescriptor luma;
    luma.width = 2;
    luma.height = 2;
    luma.pixelFormat = platform::PixelFormat::r8Unorm;
    EXPECT_FALSE(VideoEffectRenderSupport::inputImage(*platform::Texture::make(luma)));

    platform::TextureDescriptor rgba = luma;
    rgba.pixelFormat = platform::PixelFormat::rgba8Unorm;
    auto texture = *platform::Texture::make(rgba);
    const std::uint8_t pixel[4] = {10, 20, 30, 255}; // R, G, B, A
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            std::copy_n(pixel, 4, texture->mutableRow(y) + 4 * x);
    // Channels keep their meaning across byte orders: RGBA in, RGBA and BGRA out.
    const auto image = *VideoEffectRenderSupport::inputImage(texture);
    auto same = render(image, *texture);
    EXPECT_EQ(same->pixelFormat(), platform::PixelFormat::rgba8Unorm);
    EXPECT_EQ(sample::pixelAt(*same, 1, 1), (Bgra {10, 20, 30, 255}));
    auto swapped = render(image, *sample::makeSolidTexture(2, 2, {0, 0, 0, 0}));
    // The same image drawn to BGRA: red 10 goes from byte 0 to byte 2, and blue 30 from byte 2 to
    // byte 0.
    EXPECT_EQ(sample::pixelAt(*swapped, 1, 1), (Bgra {30, 20, 10, 255}));
}

} // namespace
