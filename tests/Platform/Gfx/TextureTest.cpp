/*
 * Checks textures as views of memory: copying regions in and out, sharing pixels with images and
 * pixel buffers, and drawing through compute kernels. The sharing test compares addresses, then
 * changes or drops one owner to see that the other still has its pixels. The drawing test encodes
 * two dependent passes into one command buffer and reads the result only after completion.
 */
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/DrawKernels.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace tessaroy::platform;

TEST(Texture, RegionsRoundTripAndStayInsideTheTexture)
{
    auto texture = Texture::make({5, 4, PixelFormat::bgra8Unorm, TextureUsage::shaderRead, {}}).value();
    EXPECT_EQ(texture->bytesPerRow() % 64, 0u);
    const std::uint32_t source[2 * 3] = {1, 2, 3, 4, 5, 6};
    // The region is x, y, width, height: columns 2 to 4 and rows 1 to 2, touching the right edge.
    // The source rows are packed at 12 bytes while texture rows are padded to a multiple of 64, so
    // the copy has to go row by row.
    ASSERT_TRUE(texture->replaceRegion({2, 1, 3, 2}, source, 3 * 4));
    std::uint32_t back[2 * 3] = {};
    ASSERT_TRUE(texture->getBytes(back, 3 * 4, {2, 1, 3, 2}));
    EXPECT_TRUE(std::equal(std::begin(source), std::end(source), std::begin(back)));
    // The last source value belongs at row 2, column 2 + 2 = 4.
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(texture->row(2))[4], 6u);

    // Past the right edge (3 + 3 > 5), past the bottom (3 + 2 > 4), and left of the origin.
    for (TextureRegion outside :
        {TextureRegion {3, 0, 3, 1}, TextureRegion {0, 3, 1, 2}, TextureRegion {-1, 0, 1, 1}})
        EXPECT_EQ(texture->replaceRegion(outside, source, 3 * 4).error(), GfxError::regionOutOfBounds);
    EXPECT_EQ(Texture::make({0, 4, PixelFormat::bgra8Unorm, TextureUsage::shaderRead, {}}).error(),
        GfxError::invalidSize);
}

TEST(Texture, SharesMemoryWithImagesAndPixelBuffersWithoutCopies)
{
    QImage image(7, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(10, 20, 30, 255));
    auto fromImage = Texture::fromImage(image).value();
    EXPECT_EQ(fromImage->bytes(), image.constBits());
    EXPECT_FALSE(fromImage->isWritable());
    EXPECT_EQ(fromImage->replaceRegion({0, 0, 1, 1}, "abcd", 4).error(), GfxError::readOnlyTexture);
    image.fill(Qt::white); // detaches; the texture keeps the old picture
    // The first byte of a pixel is blue, which was filled with 30.
    EXPECT_EQ(fromImage->row(2)[0], 30);

    // Three bytes a pixel cannot be shared as a four-byte format, so this image is converted.
    auto converted = Texture::fromImage(QImage(4, 4, QImage::Format_RGB888)).value();
    EXPECT_EQ(converted->pixelFormat(), PixelFormat::bgra8Unorm);

    auto texture = Texture::make({6, 2, PixelFormat::bgra8Unorm, TextureUsage::shaderWrite, {}}).value();
    texture->mutableRow(1)[0] = 99;
    QImage view = texture->toImage();
    EXPECT_EQ(view.constBits(), texture->bytes());
    EXPECT_EQ(view.format(), QImage::Format_ARGB32_Premultiplied);
    texture.reset(); // the image keeps the memory
    // Byte 0 of row 1 is the blue of pixel (0, 1), so the 99 written through the texture shows in
    // the image.
    EXPECT_EQ(qBlue(view.pixel(0, 1)), 99);

    SharedPixelBuffer bgra = PixelBuffer::make(PixelBufferFormat::bgra8, 6, 2).value();
    auto wrapped = Texture::wrapPlane(bgra, 0, PixelFormat::bgra8Unorm).value();
    EXPECT_EQ(wrapped->bytes(), bgra->plane(0).data);
    EXPECT_EQ(wrapped->pixelBuffer(), bgra);
    // One byte a pixel does not match a plane of four-byte pixels, and a BGRA buffer has no plane
    // 1.
    EXPECT_EQ(Texture::wrapPlane(bgra, 0, PixelFormat::r8Unorm).error(), GfxError::formatMismatch);
    EXPECT_EQ(Texture::wrapPlane(bgra, 1, PixelFormat::bgra8Unorm).error(), GfxError::missingArgument);
}

TEST(DrawKernels, ScaledDrawLetterboxesAndPassthroughCopies)
{
    auto device = Device::systemDefault();
    auto source = device->makeTexture({4, 2, PixelFormat::bgra8Unorm, TextureUsage::shaderRead, {}}).value();
    for (int y = 0; y < 2; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(source->mutableRow(y)), 4, 0xffff0000u);
    auto target
        = device->makeTexture({8, 8, PixelFormat::bgra8Unorm, TextureUsage::renderTarget, {}}).value();
    auto copy = device->makeTexture({8, 8, PixelFormat::bgra8Unorm, TextureUsage::renderTarget, {}}).value();

    KernelArguments draw;
    draw.setTexture(source, 0);
    draw.setTexture(target, 1);
    // Full width and half height keep the 2:1 shape of the source in a square target. The picture
    // is 8 * 0.5 = 4 rows high with (8 - 4) / 2 = 2 rows of bar above and below.
    draw.setBytes(ScaleUniforms {1.0f, 0.5f});
    KernelArguments pass;
    pass.setTexture(target, 0);
    pass.setTexture(copy, 1);
    auto buffer = device->makeCommandQueue()->makeCommandBuffer();
    buffer->encode(device->makeComputePipeline("textured_vertex_scaled").value(), draw);
    // Reads the target that the first pass writes, so it has to be encoded second.
    buffer->encode(device->makeComputePipeline("fragment_passthrough").value(), pass);
    ASSERT_TRUE(buffer->commit());
    // The pixels of `copy` are final only once the buffer has completed.
    buffer->waitUntilCompleted();
    ASSERT_EQ(buffer->status(), CommandBufferStatus::completed);
    for (int y = 0; y < 8; ++y) {
        // Opaque red in rows 2 to 5, opaque black in the bars.
        const std::uint32_t want = y >= 2 && y < 6 ? 0xffff0000u : 0xff000000u;
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(copy->row(y))[x], want) << x << "," << y;
    }
}
